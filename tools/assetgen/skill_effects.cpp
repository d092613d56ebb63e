#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "rng.hpp"
#include "units/tank_geometry.hpp"

namespace assetgen {

namespace {

// Placed on each tank as tank_geometry::kSkillPlaces has it, a frame this size covers each tank with its dome.
constexpr int kFieldW = 224, kFieldH = 172;
// The repair glow sits 20 px higher on the same tanks.
constexpr int kRepairW = 224, kRepairH = 190;
// Half of this is 36, which leaves 4 px around the 32 px tooth tips for the outline.
constexpr int kGearSize = 72;

// The field's bubble: a superellipse, rounder than a rectangle and fuller than an ellipse, domed above its
// middle and fuller below it, so that it holds the tanks' tracks down to the ground as well as their barrels.
struct Bubble {
    double cx, cy, rx;
    double top, bottom;  // the heights above and below the middle
};
constexpr double kDomeShape = 2.6, kBaseShape = 4.2;
constexpr Bubble kBubble{kFieldW / 2.0, 104, kFieldW / 2.0 - 3, 101, 65};

void bubblePath(cairo_t* cr, const Bubble& b, double scale) {
    cairo_new_path(cr);
    constexpr int kSteps = 128;
    for (int i = 0; i < kSteps; ++i) {
        const double a = i * 2 * M_PI / kSteps, c = std::cos(a), s = std::sin(a);
        const double shape = s < 0 ? kDomeShape : kBaseShape;
        const double x = std::copysign(std::pow(std::fabs(c), 2 / shape), c),
                     y = std::copysign(std::pow(std::fabs(s), 2 / shape), s);
        cairo_line_to(cr, b.cx + x * b.rx * scale, b.cy + y * (s < 0 ? b.top : b.bottom) * scale);
    }
    cairo_close_path(cr);
}

// Every hero, under the frame as the battle places it, lies inside the bubble: a barrel or a track through the
// dome would show the shield as painted on.
void requireBubbleHoldsHeroes(cairo_t* cr) {
    for (const tank_geometry::SkillPlace& place : tank_geometry::kSkillPlaces) {
        const Canvas tank = drawHeroTank(place.tankId);
        cairo_surface_flush(tank.surface());
        const unsigned char* data = cairo_image_surface_get_data(tank.surface());
        const int stride = cairo_image_surface_get_stride(tank.surface());
        const double k = tank.scale();
        bubblePath(cr, kBubble, 1.0);
        for (int py = 0; py < tank.pixelHeight(); ++py)
            for (int px = 0; px < tank.pixelWidth(); ++px) {
                // Premultiplied ARGB in native order: alpha is the high byte. Only the solid body counts, not
                // the outline's soft edge.
                std::uint32_t pixel;
                std::memcpy(&pixel, data + py * stride + px * 4, sizeof pixel);
                if ((pixel >> 24) < 128) continue;
                const double x = (px + 0.5) / k - place.field.x, y = (py + 0.5) / k - place.field.y;
                if (!cairo_in_fill(cr, x, y))
                    throw std::runtime_error("hero tank " + std::to_string(place.tankId) +
                                             " pokes out of the field's bubble at (" + std::to_string(x) + ", " +
                                             std::to_string(y) + ") of its frame");
            }
        cairo_new_path(cr);
    }
}

void fieldFrame(PackWriter& game, int f) {
    const double t = (f - 1) / 41.0;  // one loop per second, seamless
    Canvas c(kFieldW, kFieldH);
    cairo_t* cr = c.cr();
    // A whole bubble inside the frame, its flattened sides reaching over the barrels.
    if (f == 1) requireBubbleHoldsHeroes(cr);
    const double cx = kBubble.cx, cy = kBubble.cy, rx = kBubble.rx, ry = kBubble.top;
    const double pulse = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
    bubblePath(cr, kBubble, 1.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - ry * 0.35, ry * 0.2, cx, cy - ry * 0.2, rx * 1.05);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.55, 0.85, 1.0, 0.05);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0.35, 0.75, 1.0, 0.18 + 0.06 * pulse);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.9, 1.0, 0.55 + 0.15 * pulse);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, rgb(0xBFF0FF), 0.75 + 0.2 * pulse);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Hexagon shimmer inside the dome, its brightness sweeping across over the loop.
    bubblePath(cr, kBubble, 0.98);
    cairo_clip(cr);
    const double hex = 18;
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 16; ++col) {
            double hx = col * hex * 1.5, hy = row * hex * 1.732 + (col % 2) * hex * 0.866;
            double phase = std::fmod(hx / kFieldW - t + 1.0, 1.0);
            double a = 0.08 + 0.32 * std::pow(std::max(0.0, 1 - std::fabs(phase - 0.5) * 4), 2);
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k) {
                double ang = k * M_PI / 3;
                cairo_line_to(cr, hx + std::cos(ang) * hex * 0.9, hy + std::sin(ang) * hex * 0.9);
            }
            cairo_close_path(cr);
            setColor(cr, rgb(0xD8F6FF), a);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
    // A highlight gliding over the dome's top, kept inside the dome where the glide takes it to the side.
    double hx = cx - rx * 0.5 + rx * std::sin(t * 2 * M_PI) * 0.25;
    ellipse(cr, hx, cy - ry * 0.7, rx * 0.28, ry * 0.07);
    setColor(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    cairo_reset_clip(cr);
    // 32 tones a channel: the bubble is seen through, and 41 frames of smooth gradients would double its page.
    c.posterize(8);
    game.addImage("effects/forse_field/forse_field_" + std::to_string(f), c);
}

// `s` is half the length of a bar. Stroking before filling lets the fill cover the lines where the
// two bars cross.
void plusSign(cairo_t* cr, double x, double y, double s, double alpha) {
    roundedRect(cr, x - s, y - s * 0.32, 2 * s, s * 0.64, s * 0.2);
    roundedRect(cr, x - s * 0.32, y - s, s * 0.64, 2 * s, s * 0.2);
    setColor(cr, rgb(0x1F6B2A), alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    setColor(cr, rgb(0x9BFF7A), alpha);
    cairo_fill(cr);
}

void repairFrame(PackWriter& game, int f) {
    const double t = (f - 1) / 30.0;
    Canvas c(kRepairW, kRepairH);
    cairo_t* cr = c.cr();
    const double cx = kRepairW / 2.0, base = kRepairH - 24;
    // A soft green light rising from the ground under the tank.
    // A column of light, fading out to both sides as well as upwards, so it has no edges of its own.
    cairo_push_group(cr);
    cairo_rectangle(cr, 10, 30, kRepairW - 20, base - 30);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 30, 0, base);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.4, 1, 0.4, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.4, 1, 0.4, 0.28 + 0.08 * std::sin(t * 2 * M_PI));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* sides = cairo_pattern_create_linear(10, 0, kRepairW - 10, 0);
    cairo_pattern_add_color_stop_rgba(sides, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(sides, 0.3, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(sides, 0.7, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(sides, 1, 0, 0, 0, 0);
    cairo_mask(cr, sides);
    cairo_pattern_destroy(sides);
    ellipse(cr, cx, base, kRepairW / 2.0 - 12, 14);
    setColor(cr, rgb(0x8BFF8B), 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Crosses and sparkles float up in a loop.
    Rng rng(700);
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(30, kRepairW - 30), phase = rng.uniform(), size = rng.range(7, 13);
        double u = std::fmod(t + phase, 1.0);
        double y = base - 10 - u * (base - 30);
        double a = std::sin(u * M_PI);
        if (i % 3 == 2) {
            starPath(cr, x, y, size * 0.9, size * 0.3, 4);
            setColor(cr, rgb(0xEFFFD8), a);
            cairo_fill(cr);
        } else {
            plusSign(cr, x, y, size, a);
        }
    }
    c.posterize(8);
    game.addImage("effects/repair/repair_" + std::to_string(f), c);
}

void gearFrame(PackWriter& game, int f) {
    Canvas c(kGearSize, kGearSize);
    cairo_t* cr = c.cr();
    const double cx = kGearSize / 2.0, cy = kGearSize / 2.0;
    const int teeth = 10;
    // One loop turns the gear by one tooth pitch, so it spins smoothly without a jump.
    const double turn = (f - 1) / 20.0 * 2 * M_PI / teeth;
    cairo_new_path(cr);
    // Four points 9 degrees apart make one tooth: radius 25, 32, 32, 25.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = turn + i * M_PI * 2 / (teeth * 4);
        double r = (i % 4 == 1 || i % 4 == 2) ? 32 : 25;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    // Without a new sub-path, a line would join the rim to the hole. The even-odd rule then leaves
    // the inner circle unfilled.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, 9, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillRadial(cr, cx - 8, cy - 8, 40, rgb(0xF1F3F5), rgb(0x8A929C));
    outline(cr, 3);
    cairo_arc(cr, cx, cy, 17, 0, 2 * M_PI);
    setColor(cr, rgb(0x6F7781), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    game.addImage("effects/gear/gear_" + std::to_string(f), c);
}

}  // namespace

// These counts must match the divisors in the frame functions (41, 30 and 20). With more frames
// the loop would start to repeat, with fewer it would jump at the wrap.
void addSkillEffects(PackWriter& game) {
    for (int f = 1; f <= 41; ++f) fieldFrame(game, f);
    for (int f = 1; f <= 30; ++f) repairFrame(game, f);
    for (int f = 1; f <= 20; ++f) gearFrame(game, f);
}

}  // namespace assetgen
