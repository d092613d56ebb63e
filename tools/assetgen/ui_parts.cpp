/*
 * Draws the shared pieces of the interface by laying filled rounded rectangles over one another,
 * each inset from the last, so that the edges left showing read as rims and lips. Light comes from
 * above: raised faces get lighter at the top, while the slot is darkened there.
 */
#include "ui_parts.hpp"

#include <cmath>

namespace assetgen {

void bevelButton(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face) {
    // At least 3 px, so small buttons keep a visible lip: a height of 40 would give only 2.8,
    // while 108 gives 7.56.
    double lip = std::max(3.0, h * 0.07);
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, kOutline);
    cairo_fill(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, r - 3);
    setColor(cr, darken(face, 0.35));
    cairo_fill(cr);
    // Shorter than the dark shape beneath by the lip, which leaves that strip showing along the
    // bottom.
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6 - lip, r - 3);
    fillVertical(cr, y + 3, y + h - lip, lighten(face, 0.3), darken(face, 0.05));
    cairo_new_path(cr);
    gloss(cr, x + 4, y + 4, w - 8, h - lip - 8, r - 4, 0.45);
}

void bevelPanel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face, Rgb rim) {
    roundedRect(cr, x, y, w, h, r);
    setColor(cr, kOutline);
    cairo_fill(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, r - 3);
    fillVertical(cr, y, y + h, lighten(rim, 0.25), darken(rim, 0.25));
    cairo_new_path(cr);
    // The fill leaves this path in place for the stroke below. The radius never drops under 4,
    // even where r - 8 would.
    roundedRect(cr, x + 10, y + 10, w - 20, h - 20, std::max(4.0, r - 8));
    fillVertical(cr, y + 10, y + h - 10, lighten(face, 0.12), darken(face, 0.12));
    setColor(cr, darken(rim, 0.5), 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Centred 7 px in from the edges, the rivets sit on the rim between the outline and the face.
    rivet(cr, x + 7, y + 7, 2.2);
    rivet(cr, x + w - 7, y + 7, 2.2);
    rivet(cr, x + 7, y + h - 7, 2.2);
    rivet(cr, x + w - 7, y + h - 7, 2.2);
}

void insetSlot(cairo_t* cr, double x, double y, double w, double h, double r, Rgb colour) {
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, darken(colour, 0.45), darken(colour, 0.1));
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundedRect(cr, x + 2, y + h - 4, w - 4, 2, 1);
    setColor(cr, {1, 1, 1}, 0.18);
    cairo_fill(cr);
}

void rivet(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    fillRadial(cr, x - r * 0.4, y - r * 0.4, r * 1.5, rgb(0xF2F4F6), rgb(0x6B7179));
    cairo_new_path(cr);
}

// A point x lands at width - x. The move must come before the flip, or the drawing would fall left
// of the canvas. Call it before drawing; the change lasts until the caller restores cr.
void mirrorCanvas(cairo_t* cr, double width) {
    cairo_translate(cr, width, 0);
    cairo_scale(cr, -1, 1);
}

}  // namespace assetgen
