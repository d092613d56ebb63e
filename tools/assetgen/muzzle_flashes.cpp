#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "generators.hpp"
#include "gun_geometry.hpp"
#include "pack_writer.hpp"
#include "rng.hpp"

namespace assetgen {

namespace {

// A cartoon blast from the origin to the right: a long tongue along the barrel, two shorter ones at
// an angle and two small side flares where the gases leave the muzzle brake.
void flame(cairo_t* cr, Point o, double length, double width, Rng& rng) {
    cairo_save(cr);
    cairo_translate(cr, o.x, o.y);
    // Each row holds an angle in radians, a share of the length and a share of the width. The
    // angles 0.55 and 1.35 are about 32 and 77 degrees off the barrel.
    const double petals[][3] = {
        {0, 1.0, 1.0}, {-0.55, 0.58, 0.7}, {0.55, 0.58, 0.7}, {-1.35, 0.3, 0.55}, {1.35, 0.3, 0.55}};
    cairo_new_path(cr);
    for (const auto& p : petals) {
        double a = p[0] + rng.signedUnit() * 0.05, len = length * p[1] * (0.9 + 0.2 * rng.uniform());
        double half = width * p[2] * 0.5;
        double ca = std::cos(a), sa = std::sin(a);
        // Turns a position along and across the petal into canvas offsets, so the curves below can
        // be written as if the petal pointed right.
        auto at = [&](double along, double across) {
            return Point{ca * along - sa * across, sa * along + ca * across};
        };
        Point tip = at(len, 0), l = at(len * 0.35, -half), r = at(len * 0.35, half), back = at(-half * 0.3, 0);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, back.x, back.y);
        cairo_curve_to(cr, l.x, l.y, at(len * 0.7, -half * 0.5).x, at(len * 0.7, -half * 0.5).y, tip.x, tip.y);
        cairo_curve_to(cr, at(len * 0.7, half * 0.5).x, at(len * 0.7, half * 0.5).y, r.x, r.y, back.x, back.y);
        cairo_close_path(cr);
    }
    // The petals overlap near the muzzle; the even-odd rule would leave holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, rgb(0xC2410C), 0.85);
    cairo_set_line_width(cr, 3);
    // Stroked before the fill, so the fill hides the inner half of the line and the petal edges
    // that cross inside the flame.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(length * 0.1, 0, 0, length * 0.1, 0, length);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.9, 0.35, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.55, 0.1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.3, 0.05, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipse(cr, length * 0.12, 0, length * 0.16, width * 0.22);
    setColor(cr, {1, 1, 0.92});
    cairo_fill(cr);
    cairo_restore(cr);
}

struct Puff {
    double x, y, r;
};

// The smoke of one shot as one cel-shaded cloud: the puffs merge into a single shape with a darker rim, a
// hard-edged shade below and a light above, and the whole cloud fades at once, so no puff's edge shows
// through another.
void smokeCloud(cairo_t* cr, const std::vector<Puff>& puffs, double alpha) {
    if (puffs.empty() || alpha <= 0) return;
    const Rgb smoke = rgb(0xD9D6D1), rim = rgb(0x6F6A66), shade = rgb(0xA9A49F), light = rgb(0xF4F2EE);
    cairo_push_group(cr);
    for (const Puff& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, p.r + 2.5, 0, 2 * M_PI);
    }
    setColor(cr, rim);
    cairo_fill(cr);
    for (const Puff& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, p.r, 0, 2 * M_PI);
    }
    setColor(cr, smoke);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    for (const Puff& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x + p.r * 0.2, p.y + p.r * 0.45, p.r * 0.75, 0, 2 * M_PI);
    }
    setColor(cr, shade);
    cairo_fill(cr);
    for (const Puff& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x - p.r * 0.3, p.y - p.r * 0.35, p.r * 0.4, 0, 2 * M_PI);
    }
    setColor(cr, light);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

void addMuzzleFlashes(PackWriter& game) {
    // The cannon movie plays one pass in 1 s per shot: a short blast, then smoke drifting forward.
    const Point o = flashOrigin(GunKind::Cannon);
    const tank_geometry::FlashFrame& cannon = tank_geometry::kCannonFlash;
    for (int f = 1; f <= 25; ++f) {
        Canvas c(cannon.width, cannon.height);
        cairo_t* cr = c.cr();
        Rng rng(500 + static_cast<std::uint64_t>(f));
        double t = (f - 1) / 24.0;
        std::vector<Puff> puffs;
        double fade = 0;
        for (int k = 0; k < 4; ++k) {
            double local = t * 0.95 - k * 0.06;
            if (local <= 0.05 || local > 1) continue;
            double x = o.x + 18 + k * 22 + local * 60, y = o.y - local * 20 + (k % 2 ? 6 : -6);
            // Inside the frame with its rim, where the drifting smoke would leave it.
            double r = std::min({8 + 16 * local, cannon.width - 4.0 - x, y - 4.0, cannon.height - 4.0 - y});
            if (r > 2) puffs.push_back({x, y, r});
            fade = std::max(fade, 0.75 * (1 - local));
        }
        smokeCloud(cr, puffs, fade);
        if (f <= 6) {
            double k = f <= 2 ? 0.7 + 0.3 * (f - 1) : 1.0 - (f - 2) * 0.18;
            glow(cr, o.x + 20, o.y, 50 * k, rgb(0xFFE7A0), 0.75 * k);
            flame(cr, o, 116 * k, 46 * k, rng);
        }
        game.addImage("effects/gun/gun_" + std::to_string(f), c);
    }
    // Machine-gun bursts: three short flashes of different shape.
    const Point m = flashOrigin(GunKind::MachineGun);
    const tank_geometry::FlashFrame& machineGun = tank_geometry::kMachineGunFlash;
    for (int f = 1; f <= 3; ++f) {
        Canvas c(machineGun.width, machineGun.height);
        cairo_t* cr = c.cr();
        Rng rng(600 + static_cast<std::uint64_t>(f));
        // The largest burst stays inside the frame's height with its side flares.
        double k = f == 2 ? 0.78 : (f == 1 ? 0.7 : 0.6);
        glow(cr, m.x + 10, m.y, std::min(30 * k, m.y - 2), rgb(0xFFE7A0), 0.7);
        flame(cr, m, 74 * k, 30 * k, rng);
        game.addImage("effects/machine_gun/MG_" + std::to_string(f), c);
    }
}

}  // namespace assetgen
