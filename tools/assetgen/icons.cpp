/*
 * Draws the interface's pictograms as vector shapes on the caller's cairo context. Most work in a
 * unit u, a tenth of the requested size, so their proportions hold at any scale. Closed shapes go
 * through inked and open lines through strokeInked; parts are painted from back to front, later
 * ones covering the edges of earlier ones. The icons add to the context's current path, so callers
 * should hand over an empty one.
 */
#include "icons.hpp"

#include <cmath>

#include "tank_design.hpp"

namespace assetgen {

namespace {

// Strokes the current path thickly in the outline colour, then fills it: the standard icon look.
void inked(cairo_t* cr, Rgb fill, double line, double y0, double y1) {
    // The stroke is centred on the path and the fill then covers its inner half, so only line / 2
    // shows outside the shape. The fill runs from lighter at y0 to darker at y1, which callers set
    // to about the shape's top and bottom. The path is dropped at the end so that the next shape
    // starts afresh.
    setColor(cr, kOutline);
    cairo_set_line_width(cr, line);
    cairo_stroke_preserve(cr);
    fillVertical(cr, y0, y1, lighten(fill, 0.25), darken(fill, 0.1));
    cairo_new_path(cr);
}

}  // namespace

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool muted) {
    // On the 80 px sound button s is 44, so u is 4.4 and the cone stands 9 u, or 39.6 px, high.
    double u = s / 10;
    polygonPath(cr, {{cx - 4.5 * u, cy - 1.8 * u},
                     {cx - 2.2 * u, cy - 1.8 * u},
                     {cx + 0.8 * u, cy - 4.5 * u},
                     {cx + 0.8 * u, cy + 4.5 * u},
                     {cx - 2.2 * u, cy + 1.8 * u},
                     {cx - 4.5 * u, cy + 1.8 * u}});
    inked(cr, {1, 1, 1}, u * 1.1, cy - 4.5 * u, cy + 4.5 * u);
    // The cross takes the place of the sound waves: its arms span about 1.9 u to 4.7 u right of
    // the centre, clear of the cone's mouth at 0.8 u.
    if (muted) {
        iconCross(cr, cx + 3.3 * u, cy, 4.2 * u, rgb(0xFF4A3D));
        return;
    }
    // Two waves of radius 3.4 u and 5 u around the cone's mouth, each opening 0.8 radians above
    // and below the horizontal.
    for (int k = 1; k <= 2; ++k) {
        cairo_arc(cr, cx + 0.8 * u, cy, (1.8 + 1.6 * k) * u, -0.8, 0.8);
        strokeInked(cr, {1, 1, 1}, u * 0.7, u * 1.5);
    }
}

void iconPlay(cairo_t* cr, double cx, double cy, double s) {
    // The tip reaches further from the centre than the base does, because a triangle's weight lies
    // towards its base: its centroid ends up 0.06 s left of cx, where centring the box would leave
    // it 0.13 s off.
    polygonPath(cr, {{cx - s * 0.32, cy - s * 0.42}, {cx + s * 0.45, cy}, {cx - s * 0.32, cy + s * 0.42}});
    inked(cr, {1, 1, 1}, s * 0.1, cy - s * 0.4, cy + s * 0.4);
}

void iconGarage(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    polygonPath(cr, {{cx - 5 * u, cy - 1 * u},
                     {cx, cy - 5 * u},
                     {cx + 5 * u, cy - 1 * u},
                     {cx + 5 * u, cy + 4.5 * u},
                     {cx - 5 * u, cy + 4.5 * u}});
    inked(cr, rgb(0xF1C24A), u * 0.9, cy - 5 * u, cy + 4.5 * u);
    // The door ends at 0.2 + 4.3 = 4.5 u, level with the foot of the walls.
    roundedRect(cr, cx - 3.2 * u, cy + 0.2 * u, 6.4 * u, 4.3 * u, 0.4 * u);
    setColor(cr, rgb(0x5A4A3A));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, cx - 3.2 * u, cy + (1.1 + i * 1.3) * u, 6.4 * u, 0.35 * u);
        setColor(cr, rgb(0x8C7A64));
        cairo_fill(cr);
    }
    // Painted last, so that it lies over the right slope of the roof.
    iconWrench(cr, cx + 3.2 * u, cy - 2.6 * u, 4.6 * u, rgb(0xDDE3EA));
}

void iconBackArrow(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    // Points left in the caller's coordinates; a mirrored context, as the garage-slot buttons use,
    // turns it right.
    polygonPath(cr, {{cx - 5 * u, cy},
                     {cx - 0.5 * u, cy - 4.5 * u},
                     {cx - 0.5 * u, cy - 2 * u},
                     {cx + 4.8 * u, cy - 2 * u},
                     {cx + 4.8 * u, cy + 2 * u},
                     {cx - 0.5 * u, cy + 2 * u},
                     {cx - 0.5 * u, cy + 4.5 * u}});
    inked(cr, {1, 1, 1}, u * 0.9, cy - 4.5 * u, cy + 4.5 * u);
}

void iconWrench(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    // Saved and restored because the turn would otherwise carry over to whatever the caller draws
    // next. The wrench is built upright around the origin and its head ends up at the upper left.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    double u = s / 10;
    roundedRect(cr, -1.2 * u, -1 * u, 2.4 * u, 6 * u, 1.1 * u);
    // Handle and head are inked as one path, so the fill goes on after both outlines. The new
    // sub-path keeps cairo_arc from joining the handle to the head with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -2.5 * u, 2.8 * u, 0, 2 * M_PI);
    inked(cr, colour, u * 0.9, -5 * u, 5 * u);
    // The jaw's opening is painted in the outline colour, not cut out. It starts at -5.8 u, above
    // the head's top at -5.3 u, so that it breaks through the rim.
    roundedRect(cr, -0.9 * u, -5.8 * u, 1.8 * u, 3.2 * u, 0.4 * u);
    setColor(cr, kOutline);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconShield(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    // Starts at the top point and runs clockwise; the last two curves mirror the first two, so a
    // change to one side needs the same on the other.
    cairo_move_to(cr, cx, cy - 5 * u);
    cairo_curve_to(cr, cx + 2 * u, cy - 4 * u, cx + 3.5 * u, cy - 4 * u, cx + 4.5 * u, cy - 4 * u);
    cairo_curve_to(cr, cx + 4.5 * u, cy + 1 * u, cx + 3 * u, cy + 3.5 * u, cx, cy + 5 * u);
    cairo_curve_to(cr, cx - 3 * u, cy + 3.5 * u, cx - 4.5 * u, cy + 1 * u, cx - 4.5 * u, cy - 4 * u);
    cairo_curve_to(cr, cx - 3.5 * u, cy - 4 * u, cx - 2 * u, cy - 4 * u, cx, cy - 5 * u);
    cairo_close_path(cr);
    inked(cr, colour, u * 0.9, cy - 5 * u, cy + 5 * u);
    starPath(cr, cx, cy - 0.3 * u, 2.2 * u, 0.95 * u, 5);
    setColor(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
}

void iconRocket(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    double u = s / 10;
    // Both fins go into one path and are inked before the body, which then covers their inner
    // edges.
    polygonPath(cr, {{-1.5 * u, 3 * u}, {-3.2 * u, 5.5 * u}, {-0.5 * u, 4.6 * u}});
    polygonPath(cr, {{1.5 * u, 3 * u}, {3.2 * u, 5.5 * u}, {0.5 * u, 4.6 * u}});
    inked(cr, rgb(0xD8412F), u * 0.7, 3 * u, 5.5 * u);
    cairo_move_to(cr, 0, -5.5 * u);
    cairo_curve_to(cr, 2.4 * u, -3.5 * u, 2 * u, 2 * u, 1.5 * u, 4.4 * u);
    cairo_line_to(cr, -1.5 * u, 4.4 * u);
    cairo_curve_to(cr, -2 * u, 2 * u, -2.4 * u, -3.5 * u, 0, -5.5 * u);
    cairo_close_path(cr);
    inked(cr, colour, u * 0.8, -5.5 * u, 4.4 * u);
    cairo_arc(cr, 0, -1.5 * u, 0.9 * u, 0, 2 * M_PI);
    setColor(cr, rgb(0x6FC8FF));
    cairo_fill_preserve(cr);
    outline(cr, u * 0.4);
    cairo_restore(cr);
}

void iconLock(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    // Angles from pi to 2 pi give the upper half of the circle, since y runs down. The body comes
    // second and hides the shackle's ends, which stop at its top edge.
    cairo_arc(cr, cx, cy - 1.2 * u, 2.6 * u, M_PI, 2 * M_PI);
    strokeInked(cr, rgb(0xB8BFC8), 1.1 * u, 2.2 * u);
    roundedRect(cr, cx - 4 * u, cy - 1.2 * u, 8 * u, 6.2 * u, 1.2 * u);
    inked(cr, rgb(0xF2B632), u * 0.8, cy - 1.2 * u, cy + 5 * u);
    cairo_arc(cr, cx, cy + 1.2 * u, 0.9 * u, 0, 2 * M_PI);
    setColor(cr, kOutline);
    cairo_fill(cr);
    // Overlaps the round part of the keyhole, which ends at 2.1 u, and uses the colour still set
    // from it.
    cairo_rectangle(cr, cx - 0.4 * u, cy + 1.4 * u, 0.8 * u, 2 * u);
    cairo_fill(cr);
}

void iconCoin(cairo_t* cr, double cx, double cy, double r) {
    // Takes a radius, not a size, and the rim adds 0.08 r outside it: the 15.5 px coin reaches
    // 16.74 px from its centre, which fits a 36 px picture.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke_preserve(cr);
    fillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, rgb(0xFFF3A0), rgb(0xE08C10));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    setColor(cr, rgb(0xB86A08), 0.8);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.45, r * 0.2, 5);
    setColor(cr, rgb(0xFFF7C8));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(0xB86A08));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
}

void iconSkull(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    // Cranium and jaw form one path, so they share one outline and one gradient.
    cairo_arc(cr, cx, cy - 1 * u, 4 * u, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    roundedRect(cr, cx - 2.5 * u, cy + 1 * u, 5 * u, 3.5 * u, 1 * u);
    inked(cr, rgb(0xF2EFE8), u * 0.9, cy - 5 * u, cy + 4.5 * u);
    ellipse(cr, cx - 1.6 * u, cy - 0.8 * u, 1.2 * u, 1.4 * u);
    ellipse(cr, cx + 1.6 * u, cy - 0.8 * u, 1.2 * u, 1.4 * u);
    polygonPath(cr, {{cx, cy + 0.6 * u}, {cx - 0.6 * u, cy + 1.6 * u}, {cx + 0.6 * u, cy + 1.6 * u}});
    setColor(cr, kOutline);
    cairo_fill(cr);
    // Gaps between the teeth, 1.3 u apart; they run to 2.8 + 1.7 = 4.5 u, the jaw's lower edge.
    for (int i = -1; i <= 1; ++i) {
        cairo_rectangle(cr, cx + i * 1.3 * u - 0.25 * u, cy + 2.8 * u, 0.5 * u, 1.7 * u);
        cairo_fill(cr);
    }
}

void iconHeart(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    // The two halves mirror each other. The control points at -5.5 u only pull the curves: the
    // lobes peak near 3.4 u above the centre.
    cairo_move_to(cr, cx, cy + 4.5 * u);
    cairo_curve_to(cr, cx - 6 * u, cy, cx - 4.5 * u, cy - 5.5 * u, cx, cy - 2.5 * u);
    cairo_curve_to(cr, cx + 4.5 * u, cy - 5.5 * u, cx + 6 * u, cy, cx, cy + 4.5 * u);
    cairo_close_path(cr);
    inked(cr, rgb(0xEE3B4A), u * 0.9, cy - 5 * u, cy + 4.5 * u);
    ellipse(cr, cx - 2.2 * u, cy - 1.8 * u, 1.1 * u, 0.7 * u);
    setColor(cr, {1, 1, 1}, 0.7);
    cairo_fill(cr);
}

void iconCrosshair(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    cairo_arc(cr, cx, cy, 3.8 * u, 0, 2 * M_PI);
    strokeInked(cr, rgb(0xFF5A3C), 1.0 * u, 2.2 * u);
    // Four ticks from 2 u to 5.4 u, crossing the ring at 3.8 u. They are gathered in one path and
    // stroked together after the loop.
    for (int k = 0; k < 4; ++k) {
        double a = k * M_PI / 2;
        cairo_move_to(cr, cx + std::cos(a) * 2 * u, cy + std::sin(a) * 2 * u);
        cairo_line_to(cr, cx + std::cos(a) * 5.4 * u, cy + std::sin(a) * 5.4 * u);
    }
    strokeInked(cr, rgb(0xFF5A3C), 0.8 * u, 1.8 * u);
    cairo_arc(cr, cx, cy, 0.9 * u, 0, 2 * M_PI);
    setColor(cr, rgb(0xFFD23F));
    cairo_fill_preserve(cr);
    outline(cr, 0.5 * u);
}

void iconShell(cairo_t* cr, double cx, double cy, double s) {
    double u = s / 10;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -1.8 * u, 0.5 * u, 3.6 * u, 4.5 * u, 0.5 * u);
    inked(cr, rgb(0xE0A53B), u * 0.8, 0.5 * u, 5 * u);
    // The bullet's foot at 0.6 u dips below the case's top at 0.5 u, so no gap opens between them.
    // Each curve's last control point lies on the tip.
    cairo_move_to(cr, -1.8 * u, 0.6 * u);
    cairo_line_to(cr, -1.8 * u, -2 * u);
    cairo_curve_to(cr, -1.8 * u, -4 * u, 0, -5.2 * u, 0, -5.2 * u);
    cairo_curve_to(cr, 0, -5.2 * u, 1.8 * u, -4 * u, 1.8 * u, -2 * u);
    cairo_line_to(cr, 1.8 * u, 0.6 * u);
    cairo_close_path(cr);
    inked(cr, rgb(0xA9B2BC), u * 0.8, -5 * u, 0.6 * u);
    cairo_restore(cr);
}

void iconCheck(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    cairo_move_to(cr, cx - 4 * u, cy);
    cairo_line_to(cr, cx - 1.2 * u, cy + 3 * u);
    cairo_line_to(cr, cx + 4.2 * u, cy - 3.2 * u);
    strokeInked(cr, colour, 1.6 * u, 3.2 * u);
}

void iconCross(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    // Both arms go into one path, so that neither arm's outline is painted across the other.
    cairo_move_to(cr, cx - 3.3 * u, cy - 3.3 * u);
    cairo_line_to(cr, cx + 3.3 * u, cy + 3.3 * u);
    cairo_move_to(cr, cx + 3.3 * u, cy - 3.3 * u);
    cairo_line_to(cr, cx - 3.3 * u, cy + 3.3 * u);
    strokeInked(cr, colour, 1.6 * u, 3.2 * u);
}

void iconPlus(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    // Same arm length and line widths as iconMinus, so that the two match as a pair; change them
    // together.
    cairo_move_to(cr, cx - 3.6 * u, cy);
    cairo_line_to(cr, cx + 3.6 * u, cy);
    cairo_move_to(cr, cx, cy - 3.6 * u);
    cairo_line_to(cr, cx, cy + 3.6 * u);
    strokeInked(cr, colour, 1.8 * u, 3.4 * u);
}

void iconMinus(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    cairo_move_to(cr, cx - 3.6 * u, cy);
    cairo_line_to(cr, cx + 3.6 * u, cy);
    strokeInked(cr, colour, 1.8 * u, 3.4 * u);
}

void iconChevronUp(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
    double u = s / 10;
    // The band is 2.5 u high all along. On the rank button two of size 40 stand 12 px apart: each
    // band is 10 px high, and their outlines close the 2 px between.
    polygonPath(cr, {{cx - 5 * u, cy + 1.5 * u},
                     {cx, cy - 2.5 * u},
                     {cx + 5 * u, cy + 1.5 * u},
                     {cx + 5 * u, cy + 4 * u},
                     {cx, cy},
                     {cx - 5 * u, cy + 4 * u}});
    inked(cr, colour, u * 0.8, cy - 2.5 * u, cy + 4 * u);
}

}  // namespace assetgen
