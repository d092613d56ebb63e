#include <cmath>
#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"

namespace assetgen {

void addTapEffects(PackWriter& game) {
    // The game places the spark's top-left corner at a random point over the tapped tank's upper left and
    // plays it at half size about that corner; centred in frames of 240, the burst lands 60 px further in, on
    // the tank where the finger is.
    for (int f = 1; f <= 4; ++f) {
        Canvas c(240, 240);
        cairo_t* cr = c.cr();
        double t = (f - 1) / 3.0, cx = 120, cy = 120;
        glow(cr, cx, cy, 30 + 25 * t, rgb(0xFFF1A8), 0.9 * (1 - t * 0.7));
        starPath(cr, cx, cy, 28 + 26 * t, 10 + 6 * t, 8, t * 0.4);
        setColor(cr, rgb(0xFF9A1F), 1 - t * 0.6);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        fillRadial(cr, cx, cy, 50, {1, 1, 1}, rgb(0xFFD23F), 1 - t * 0.5, 1 - t * 0.6);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 40 + 16 * t, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1}, 0.8 * (1 - t));
        cairo_set_line_width(cr, 5 * (1 - t) + 1);
        cairo_stroke(cr);
        game.addImage("effects/click/click_" + std::to_string(f), c);
    }

    // The critical-hit badge: its amount is written in red 20 px below its top, centred.
    Canvas crit(150, 96);
    cairo_t* cr = crit.cr();
    // Its spikes and their outline end inside the picture, and the gloss lies on the badge alone.
    const auto badge = [cr] {
        cairo_save(cr);
        cairo_translate(cr, 75, 48);
        cairo_scale(cr, 1.0, 0.6);
        starPath(cr, 0, 0, 70, 53, 14);
        cairo_restore(cr);
    };
    badge();
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    fillRadial(cr, 75, 40, 80, rgb(0xFFFBD6), rgb(0xFFC928));
    cairo_new_path(cr);
    cairo_save(cr);
    badge();
    cairo_clip(cr);
    gloss(cr, 30, 18, 90, 40, 20, 0.4);
    cairo_restore(cr);
    game.addImage("effects/crit", crit);
}

}  // namespace assetgen
