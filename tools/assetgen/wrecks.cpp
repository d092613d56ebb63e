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
    const double s = w / 130.0;
    ellipse(cr, w / 2.0, h - 10 * s, w / 2.0 - 2, 10 * s);
    fillRadial(cr, w / 2.0, h - 10 * s, w / 2.0, rgb(0x1A1410), rgb(0x1A1410), 0.6, 0.0);
    cairo_new_path(cr);
    // Tread, fallen flat.
    roundedRect(cr, 8 * s, h - 30 * s, w - 16 * s, 20 * s, 10 * s);
    shadedShape(cr, h - 30 * s, h - 10 * s, rgb(0x2E2B2A), 2.5);
    // Twisted hull plates.
    polygonPath(cr, {{12 * s, h - 30 * s},
                     {28 * s, h - 50 * s},
                     {70 * s, h - 54 * s},
                     {84 * s, h - 44 * s},
                     {118 * s, h - 46 * s},
                     {112 * s, h - 28 * s}});
    shadedShape(cr, h - 54 * s, h - 28 * s, rgb(0x4A4340), 3);
    polygonPath(cr, {{40 * s, h - 52 * s}, {52 * s, h - 66 * s}, {80 * s, h - 62 * s}, {78 * s, h - 50 * s}});
    shadedShape(cr, h - 66 * s, h - 50 * s, rgb(0x3C3634), 2.6);
    // The barrel, bent down into the dirt.
    cairo_move_to(cr, 76 * s, h - 58 * s);
    cairo_line_to(cr, 100 * s, h - 60 * s);
    cairo_line_to(cr, 122 * s, h - 40 * s);
    strokeInked(cr, rgb(0x55504C), 5 * s, 9 * s);
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(20, 110) * s, y = h - rng.range(30, 56) * s;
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
