#include "generators.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

// The rocket is drawn nose to the right; the game turns it by 45 degrees as it falls.
void addRocket(PackWriter& game) {
    Canvas c(100, 34);
    cairo_t* cr = c.cr();
    // Exhaust flame behind the tail.
    polygonPath(cr, {{22, 11}, {2, 17}, {22, 23}});
    fillVertical(cr, 11, 23, rgb(0xFFE48A), rgb(0xFF7A1A));
    cairo_new_path(cr);
    // Fins.
    polygonPath(cr, {{22, 17}, {14, 3}, {34, 10}});
    polygonPath(cr, {{22, 17}, {14, 31}, {34, 24}});
    shadedShape(cr, 3, 31, rgb(0xD8412F), 2.4);
    // Body and nose.
    roundedRect(cr, 20, 10, 60, 14, 5);
    shadedShape(cr, 10, 24, rgb(0xB9C1C9), 2.6);
    cairo_move_to(cr, 78, 10);
    // The tip and its outline stay a pixel inside the picture.
    cairo_curve_to(cr, 90, 10, 95.5, 15, 96.5, 17);
    cairo_curve_to(cr, 95.5, 19, 90, 24, 78, 24);
    cairo_close_path(cr);
    shadedShape(cr, 10, 24, rgb(0xE2452F), 2.6);
    cairo_rectangle(cr, 44, 10, 6, 14);
    setColor(cr, rgb(0xF2C230));
    cairo_fill(cr);
    game.addImage("weapons/rocket", c);
}

}  // namespace assetgen
