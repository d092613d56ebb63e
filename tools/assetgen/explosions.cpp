#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "rng.hpp"

namespace assetgen {

namespace {

struct Puff {
    double x, y;   // final offset from the centre, as a share of the radius
    double size;   // share of the radius
    double delay;  // share of the animation before it appears
    double rise;   // upward drift of its smoke
};

// Cel-shaded smoke has few tones; 64 a channel keep its frames small.
constexpr int kSmokeToneStep = 4;

// One hard-edged disc per puff, all in one path, so that their union fills as one shape.
void discs(cairo_t* cr, const auto& drawn, double dx, double dy, double scale, double grow) {
    for (const auto& d : drawn) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, d.x + d.r * dx, d.y + d.r * dy, d.r * scale + grow, 0, 2 * M_PI);
    }
}

// A fireball that swells from a white-hot core through orange to dark smoke, which rises and fades.
Canvas fireballFrame(int w, int h, double cx, double cy, double radius, const std::vector<Puff>& puffs,
                     const std::vector<Point>& sparks, double t) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // Nothing reaches past this, so no frame cuts what it holds.
    const double room = std::min({cx, w - cx, cy, h - cy}) - 4;
    // The flash of the first frames lights everything around it.
    if (t < 0.3) glow(cr, cx, cy, std::min(radius * (0.8 + t * 2), room), rgb(0xFFE9A0), 0.9 * (1 - t / 0.3));
    // The blast itself: a jagged burst that swells and burns out in the first third.
    if (t < 0.34) {
        double k = t / 0.34;
        const double outer = std::min(radius * (0.7 + 0.75 * k), room - 2);
        starPath(cr, cx, cy, outer, outer * (0.45 + 0.45 * k) / (0.7 + 0.75 * k), 11, k * 0.5);
        setColor(cr, rgb(0xC2410C), 1 - k * 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        fillRadial(cr, cx, cy, outer, rgb(0xFFF6B0), rgb(0xFF8A1E), 1 - k * 0.5, 1 - k * 0.7);
        cairo_new_path(cr);
    }
    // The puffs make one billow in the cel style of the tanks: a darker rim rings the union once, each puff
    // is flat colour with a hard-edged shade below and light above, and the billow fades as a whole.
    struct Drawn {
        double x, y, r;
        Rgb colour;
    };
    std::vector<Drawn> drawn;
    double fade = 0;
    for (const Puff& p : puffs) {
        double local = (t - p.delay) / (1 - p.delay);
        if (local <= 0) continue;
        double grow = 1 - std::pow(1 - std::min(1.0, local * 2.2), 3);
        double r = radius * p.size * (0.35 + 0.65 * grow) * (1 + 0.25 * local);
        double px = cx + radius * p.x * grow, py = cy + radius * p.y * grow - radius * p.rise * local * local;
        // Late puffs shrink away instead of turning see-through one by one.
        if (local > 0.7) r *= std::max(0.0, 1 - (local - 0.7) / 0.3 * 0.6);
        r = std::min({r, px - 5, w - 5 - px, py - 5, h - 5 - py});
        if (r < 1) continue;
        // Colour runs hot to cold.
        Rgb fire = local < 0.15   ? mix(rgb(0xFFFBE6), rgb(0xFFD23F), local / 0.15)
                   : local < 0.4  ? mix(rgb(0xFFD23F), rgb(0xF26A1B), (local - 0.15) / 0.25)
                   : local < 0.65 ? mix(rgb(0xF26A1B), rgb(0x6B4A3E), (local - 0.4) / 0.25)
                                  : mix(rgb(0x6B4A3E), rgb(0x8A8580), (local - 0.65) / 0.35);
        fade = std::max(fade, local < 0.7 ? 1.0 : std::max(0.0, 1 - (local - 0.7) / 0.3));
        drawn.push_back({px, py, r, fire});
    }
    if (!drawn.empty()) {
        cairo_push_group(cr);
        discs(cr, drawn, 0, 0, 1, 3);
        setColor(cr, darken(drawn.front().colour, 0.55));
        cairo_fill(cr);
        for (const Drawn& d : drawn) {
            cairo_arc(cr, d.x, d.y, d.r, 0, 2 * M_PI);
            setColor(cr, d.colour);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        for (const Drawn& d : drawn) {
            cairo_arc(cr, d.x + d.r * 0.15, d.y + d.r * 0.5, d.r * 0.8, 0, 2 * M_PI);
            setColor(cr, darken(d.colour, 0.25));
            cairo_fill(cr);
        }
        for (const Drawn& d : drawn) {
            cairo_arc(cr, d.x - d.r * 0.28, d.y - d.r * 0.32, d.r * 0.42, 0, 2 * M_PI);
            setColor(cr, lighten(d.colour, 0.3));
            cairo_fill(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
    }
    // A hot core while it burns.
    if (t < 0.45) {
        double k = t / 0.45;
        glow(cr, cx, cy, radius * (0.5 + 0.3 * k), rgb(0xFFFFF0), 0.95 * (1 - k));
    }
    // Sparks and debris flying out.
    if (t < 0.6) {
        for (const Point& s : sparks) {
            double d = radius * (0.3 + 1.3 * t / 0.6);
            double x = cx + s.x * d, y = cy + s.y * d + radius * 0.5 * t * t;
            const double size = std::max(1.5, radius * 0.035 * (1 - t));
            if (x - size < 3 || x + size > w - 3 || y - size < 3 || y + size > h - 3) continue;
            cairo_arc(cr, x, y, size, 0, 2 * M_PI);
            setColor(cr, rgb(0xFFE27A), 1 - t / 0.6);
            cairo_fill(cr);
        }
    }
    return c;
}

void explosion(PackWriter& game, const std::string& prefix, int frames, int w, int h, double radius,
               std::uint64_t seed, int puffCount) {
    Rng rng(seed);
    std::vector<Puff> puffs;
    for (int i = 0; i < puffCount; ++i) {
        double a = rng.uniform() * 2 * M_PI, d = i == 0 ? 0 : rng.range(0.3, 0.85);
        puffs.push_back({std::cos(a) * d, std::sin(a) * d * 0.75, i == 0 ? 0.8 : rng.range(0.42, 0.7),
                         i == 0 ? 0 : rng.range(0, 0.2), rng.range(0.3, 0.7)});
    }
    std::vector<Point> sparks;
    for (int i = 0; i < 14; ++i) {
        double a = rng.uniform() * 2 * M_PI;
        sparks.push_back({std::cos(a), std::sin(a) * 0.8 - 0.2});
    }
    for (int f = 1; f <= frames; ++f) {
        // The last frame keeps a wisp of smoke: the loop's end is one frame short of nothing.
        double t = (f - 1) / static_cast<double>(frames);
        Canvas frame = fireballFrame(w, h, w / 2.0, h * 0.58, radius, puffs, sparks, t);
        frame.posterize(kSmokeToneStep);
        game.addImage(prefix + std::to_string(f), frame);
    }
}

}  // namespace

void addExplosions(PackWriter& game) {
    // The small one is placed 200 px left of and 50 px above a destroyed enemy's right edge and top.
    explosion(game, "effects/explosion/expl_", 19, 240, 220, 66, 901, 9);
    // The boss's covers its whole tank: placed 430 px left of its right edge and 100 px above it.
    explosion(game, "effects/big_explosion/explosion_", 19, 460, 400, 124, 902, 14);
}

}  // namespace assetgen
