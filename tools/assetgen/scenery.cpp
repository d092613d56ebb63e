/*
 * Draws the parts of a landscape: sky, hills, clouds, plants, rocks and craters. Each function
 * paints straight onto the caller's cairo context, so a scene is built from back to front by the
 * order of calls. Irregular shapes take their variation from a seed or from the caller's Rng,
 * which makes a scene repeatable. Once a wide canvas is finished, half cuts it into its left or
 * right part.
 */
#include "scenery.hpp"

#include <cmath>

namespace assetgen {

// The rectangle reaches 2 px past the horizon although the gradient ends there, so ground drawn
// from the horizon down overlaps the sky.
void skyGradient(cairo_t* cr, double width, double horizon, Rgb top, Rgb bottom) {
    cairo_rectangle(cr, 0, 0, width, horizon + 2);
    fillVertical(cr, 0, horizon, top, bottom);
    cairo_new_path(cr);
}

// The crest is a sum of three sine waves. Their weights 0.55, 0.3 and 0.15 add up to 1, so it
// stays within amplitude of baseY.
void hills(cairo_t* cr, double width, double baseY, double amplitude, double bottom, Rgb colour,
           std::uint64_t seed, double outlineAlpha) {
    Rng rng(seed);
    // Whole numbers of periods over the width keep the crest continuous at both ends.
    double p1 = rng.uniform() * 6.28, p2 = rng.uniform() * 6.28, p3 = rng.uniform() * 6.28;
    // The casts cut down to whole numbers: k1 is 2 or 3, k2 is 5 to 7 and k3 is 11 to 14. The
    // order of the draws is part of the result, as swapping them gives other hills for the same
    // seed.
    int k1 = 2 + static_cast<int>(rng.uniform() * 2), k2 = 5 + static_cast<int>(rng.uniform() * 3);
    int k3 = 11 + static_cast<int>(rng.uniform() * 4);
    auto crest = [&](double x) {
        double u = x / width * 2 * M_PI;
        return baseY - amplitude * (0.55 * std::sin(k1 * u + p1) + 0.3 * std::sin(k2 * u + p2) +
                                    0.15 * std::sin(k3 * u + p3));
    };
    cairo_move_to(cr, 0, bottom);
    // Sampled every 4 px, so the crest ends exactly at the right edge when the width is a multiple
    // of 4.
    for (double x = 0; x <= width; x += 4) cairo_line_to(cr, x, crest(x));
    cairo_line_to(cr, width, bottom);
    cairo_close_path(cr);
    fillVertical(cr, baseY - amplitude, bottom, lighten(colour, 0.12), darken(colour, 0.12));
    cairo_new_path(cr);
    // The crest is traced again as an open line, because stroking the filled shape would also
    // outline its sides and bottom.
    cairo_move_to(cr, 0, crest(0));
    for (double x = 0; x <= width; x += 4) cairo_line_to(cr, x, crest(x));
    setColor(cr, darken(colour, 0.45), outlineAlpha);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
    // Each puff is an x offset, a y offset and a radius, all scaled by s.
    const double puffs[][3] = {{0, 0, 26}, {30, -14, 30}, {62, -4, 24}, {86, 6, 18}, {-26, 8, 18}, {40, 10, 24}};
    auto outlinePath = [&] {
        cairo_new_path(cr);
        for (const auto& p : puffs) {
            // Without a new sub-path, cairo_arc would join each circle to the last one with a
            // straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + p[0] * s, y + p[1] * s, p[2] * s, 0, 2 * M_PI);
        }
    };
    // Drawn whole and then faded as one, so the puffs' outlines vanish under the fill and only the
    // union's rim shows.
    cairo_push_group(cr);
    outlinePath();
    setColor(cr, rgb(0xB4C6D8));
    cairo_set_line_width(cr, 4 * s);
    cairo_stroke_preserve(cr);
    fillVertical(cr, y - 44 * s, y + 30 * s, {1, 1, 1}, rgb(0xDCE8F2));
    // A bluish underside, kept inside the cloud.
    cairo_clip(cr);
    Rgb under = rgb(0xBCCFE2);
    // Wide enough for the whole cloud, whose puffs span -44 to 104 times s across and reach 34
    // times s down.
    cairo_rectangle(cr, x - 60 * s, y, 180 * s, 40 * s);
    fillGradient(cr, cairo_pattern_create_linear(0, y, 0, y + 30 * s), {{0, under, 0}, {1, under, 0.9}});
    // This lifts the clip within the group only; popping the group brings back the clip the caller
    // had.
    cairo_reset_clip(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// The trunk runs 2 s below groundY so that it stands in the ground. The crown is three circles in
// one path, stroked and then filled so that they merge.
void roundTree(cairo_t* cr, double x, double groundY, double s, Rgb leaves) {
    roundedRect(cr, x - 5 * s, groundY - 34 * s, 10 * s, 36 * s, 3 * s);
    shadedShape(cr, groundY - 34 * s, groundY, rgb(0x7A5230), 2.2 * s);
    cairo_new_path(cr);
    cairo_arc(cr, x, groundY - 50 * s, 24 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - 16 * s, groundY - 38 * s, 16 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 16 * s, groundY - 38 * s, 16 * s, 0, 2 * M_PI);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 4.4 * s);
    cairo_stroke_preserve(cr);
    fillVertical(cr, groundY - 74 * s, groundY - 22 * s, lighten(leaves, 0.25), darken(leaves, 0.2));
    cairo_new_path(cr);
    glow(cr, x - 8 * s, groundY - 60 * s, 12 * s, {1, 1, 1}, 0.25);
}

void pineTree(cairo_t* cr, double x, double groundY, double s, Rgb needles, bool snowy) {
    roundedRect(cr, x - 4 * s, groundY - 16 * s, 8 * s, 18 * s, 2 * s);
    shadedShape(cr, groundY - 16 * s, groundY, rgb(0x6B4528), 2 * s);
    // Tiers go from the bottom up. Each is 34 s high but only 20 s above the last, so it covers
    // the tip of the one below, and the half widths shrink from 26 to 20 to 14 times s.
    for (int tier = 0; tier < 3; ++tier) {
        double base = groundY - 12 * s - tier * 20 * s, w = (26 - tier * 6) * s;
        cairo_move_to(cr, x - w, base);
        cairo_line_to(cr, x, base - 34 * s);
        cairo_line_to(cr, x + w, base);
        cairo_close_path(cr);
        fillVertical(cr, base - 34 * s, base, lighten(needles, 0.15), darken(needles, 0.2));
        outline(cr, 2.2 * s);
        if (snowy) {
            // At 15 s above the base the tier's half width is 19 / 34 = 0.559 of w, so 0.55 keeps
            // the snow just inside the edge.
            cairo_move_to(cr, x - w * 0.55, base - 15 * s);
            cairo_line_to(cr, x, base - 34 * s);
            cairo_line_to(cr, x + w * 0.55, base - 15 * s);
            cairo_curve_to(cr, x + w * 0.2, base - 11 * s, x - w * 0.2, base - 18 * s, x - w * 0.55,
                           base - 15 * s);
            setColor(cr, rgb(0xF5FAFF));
            cairo_fill(cr);
        }
    }
}

void cactus(cairo_t* cr, double x, double groundY, double s) {
    Rgb green = rgb(0x5E9E45);
    // Trunk, arms and elbows form one path, so the fill hides the outlines where they overlap.
    roundedRect(cr, x - 8 * s, groundY - 64 * s, 16 * s, 66 * s, 8 * s);
    roundedRect(cr, x - 24 * s, groundY - 46 * s, 10 * s, 24 * s, 5 * s);
    roundedRect(cr, x - 24 * s, groundY - 28 * s, 20 * s, 9 * s, 4.5 * s);
    roundedRect(cr, x + 14 * s, groundY - 54 * s, 10 * s, 22 * s, 5 * s);
    roundedRect(cr, x + 4 * s, groundY - 38 * s, 20 * s, 9 * s, 4.5 * s);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 4 * s);
    cairo_stroke_preserve(cr);
    fillVertical(cr, groundY - 64 * s, groundY, lighten(green, 0.2), darken(green, 0.2));
    cairo_new_path(cr);
}

void rock(cairo_t* cr, double x, double y, double s, Rgb colour, Rng& rng) {
    cairo_new_sub_path(cr);
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        double a = M_PI + i * M_PI / (n - 1);
        double r = s * (0.75 + 0.35 * rng.uniform());
        double px = x + std::cos(a) * r * 1.3, py = y + std::sin(a) * r;
        if (i == 0)
            cairo_move_to(cr, px, y);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_line_to(cr, x + s * 1.3, y);
    cairo_close_path(cr);
    fillVertical(cr, y - s, y, lighten(colour, 0.25), darken(colour, 0.2));
    outline(cr, 2.2);
}

void crater(cairo_t* cr, double x, double y, double rx, Rgb ground) {
    ellipse(cr, x, y, rx, rx * 0.32);
    fillVertical(cr, y - rx * 0.32, y + rx * 0.32, darken(ground, 0.35), darken(ground, 0.1));
    setColor(cr, darken(ground, 0.5), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The light rim is wider and set higher than the bowl: at rx 100 it spans -48 to 24 against
    // the bowl's -32 to 32, so it shows mostly behind the hole.
    ellipse(cr, x, y - rx * 0.12, rx * 1.12, rx * 0.36);
    setColor(cr, lighten(ground, 0.2), 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The width should be even: 800 gives two halves of 400, the right one painted at -400, while an
// odd width would shift it by half a pixel.
Canvas half(const Canvas& full, bool right) {
    Canvas out(full.width() / 2, full.height());
    out.paint(full, right ? -full.width() / 2.0 : 0, 0);
    return out;
}

}  // namespace assetgen
