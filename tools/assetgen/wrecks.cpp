#include <algorithm>
#include <cmath>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "rng.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

// A burnt-out hull on a scorch mark, with a broken barrel and a few embers.
Canvas wreck(int w, int h, std::uint64_t seed) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Rng rng(seed);
    // Widths scale with the picture; heights no further than its height holds, the ground kept off its edge.
    const double s = w / 130.0, sy = std::min(s, (h - 6) / 68.0), g = h - 3.0;
    ellipse(cr, w / 2.0, g - 10 * sy, w / 2.0 - 3, 10 * sy - 1);
    fillRadial(cr, w / 2.0, g - 10 * sy, w / 2.0, rgb(0x1A1410), rgb(0x1A1410), 0.6, 0.0);
    cairo_new_path(cr);
    // Tread, fallen flat.
    roundedRect(cr, 8 * s, g - 30 * sy, w - 16 * s, 20 * sy, 10 * sy);
    shadedShape(cr, g - 30 * sy, g - 10 * sy, rgb(0x2E2B2A), 2.5);
    // Twisted hull plates.
    polygonPath(cr, {{12 * s, g - 30 * sy},
                     {28 * s, g - 50 * sy},
                     {70 * s, g - 54 * sy},
                     {84 * s, g - 44 * sy},
                     {118 * s, g - 46 * sy},
                     {112 * s, g - 28 * sy}});
    shadedShape(cr, g - 54 * sy, g - 28 * sy, rgb(0x4A4340), 3);
    polygonPath(cr, {{40 * s, g - 52 * sy}, {52 * s, g - 66 * sy}, {80 * s, g - 62 * sy}, {78 * s, g - 50 * sy}});
    shadedShape(cr, g - 66 * sy, g - 50 * sy, rgb(0x3C3634), 2.6);
    // The barrel, bent down into the dirt.
    cairo_move_to(cr, 76 * s, g - 58 * sy);
    cairo_line_to(cr, 100 * s, g - 60 * sy);
    cairo_line_to(cr, 122 * s, g - 40 * sy);
    strokeInked(cr, rgb(0x55504C), 5 * s, 9 * s);
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(20, 110) * s, y = g - rng.range(30, 56) * sy;
        glow(cr, x, y, 6 * s, rgb(0xFF8A2A), 0.9);
        cairo_arc(cr, x, y, 1.6 * s, 0, 2 * M_PI);
        setColor(cr, rgb(0xFFE07A));
        cairo_fill(cr);
    }
    return c;
}

}  // namespace

void addWrecks(PackWriter& game) {
    // Left where an enemy died: 140 px left of its right edge, 32 px below its top.
    game.addImage("tanks/scrap_small", wreck(130, 72, 801));
    // Left where a boss died: 330 px left of its right edge, 80 px below its top.
    game.addImage("tanks/scrap_big", wreck(300, 110, 802));
}

}  // namespace assetgen
