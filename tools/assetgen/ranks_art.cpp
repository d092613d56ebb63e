#include <cmath>
#include <string>

#include "generators.hpp"
#include "icons.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

// Only the canvas size and the centre follow from this. The shield's heights and the insignia's
// offsets are plain pixels, so another value would not scale the badge.
constexpr int kBadge = 90;

// An upward-pointing band, 0.2 w thick measured vertically. The outline is stroked first and the
// fill then covers its inner half, so 1.5 px of the 3 remain visible.
void chevron(cairo_t* cr, double cx, double cy, double w, Rgb colour) {
    polygonPath(cr, {{cx - w / 2, cy - w * 0.08},
                     {cx, cy - w * 0.38},
                     {cx + w / 2, cy - w * 0.08},
                     {cx + w / 2, cy + w * 0.12},
                     {cx, cy - w * 0.18},
                     {cx - w / 2, cy + w * 0.12}});
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - w * 0.38, cy + w * 0.12, lighten(colour, 0.35), darken(colour, 0.1));
    // The fill leaves the path in place and polygonPath adds to it, so without this the next
    // chevron would be outlined together with this one.
    cairo_new_path(cr);
}

void badgeStar(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    starPath(cr, cx, cy, r, r * 0.45, 5);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    fillVertical(cr, cy - r, cy + r, lighten(colour, 0.45), darken(colour, 0.1));
    cairo_new_path(cr);
}

// Six leaves climb each side from the bottom. Angles run clockwise on screen with pi/2 straight
// down, so the leaves lie 0.35 to 2.15 radians from the bottom and the wreath stays open at the
// top.
void laurel(cairo_t* cr, double cx, double cy, double r) {
    for (int side : {-1, 1})
        for (int i = 0; i < 6; ++i) {
            double a = M_PI / 2 + side * (0.35 + i * 0.36);
            double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.95;
            // Cairo's path is not part of the saved state, so the turned ellipse survives the
            // restore and is stroked and filled below.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + side * 1.2);
            ellipse(cr, 0, 0, 7, 3.4);
            cairo_restore(cr);
            setColor(cr, kOutline);
            cairo_set_line_width(cr, 2);
            cairo_stroke_preserve(cr);
            setColor(cr, rgb(0xE8C040));
            cairo_fill(cr);
        }
}

// Ten ranks: PRIVATE to SERGEANT wear chevrons, OFFICER to COLONEL stars on a shield, MAJOR to
// GENERAL gold stars in a laurel.
Canvas rankBadge(int rank) {
    Canvas c(kBadge, kBadge);
    cairo_t* cr = c.cr();
    const double cx = kBadge / 2.0, cy = kBadge / 2.0;
    const Rgb shields[] = {rgb(0x6E8A4A), rgb(0x6E8A4A), rgb(0x6E8A4A), rgb(0x3D6FB0), rgb(0x3D6FB0),
                           rgb(0x3D6FB0), rgb(0x3D6FB0), rgb(0xA0302C), rgb(0xA0302C), rgb(0x5A2A78)};
    // The rank has to be 1 to 10, as it indexes the table of ten unchecked.
    Rgb shield = shields[rank - 1];
    // The laurel comes before the shield, which covers the leaves' inner ends.
    if (rank >= 8) laurel(cr, cx, cy + 4, 38);
    polygonPath(cr, {{cx, 6}, {cx + 32, 14}, {cx + 30, 52}, {cx, 82}, {cx - 30, 52}, {cx - 32, 14}});
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 6, 82, lighten(shield, 0.3), darken(shield, 0.25));
    cairo_new_path(cr);
    // A faint light line about 6 px inside the shield's edge, stroked only, so the gradient shows
    // through.
    polygonPath(cr, {{cx, 12}, {cx + 26, 18}, {cx + 24, 50}, {cx, 75}, {cx - 24, 50}, {cx - 26, 18}});
    setColor(cr, {1, 1, 1}, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Rgb gold = rgb(0xF6C433), silver = rgb(0xD8DEE6);
    if (rank <= 3) {
        // The chevrons lie 13 px apart and start higher the more there are, which keeps the group
        // near y 40: rank 3 puts them at 28, 41 and 54.
        for (int i = 0; i < rank; ++i) chevron(cr, cx, 40 + i * 13 - (rank - 1) * 6, 44, gold);
    } else if (rank <= 7) {
        int stars = rank - 3;
        // Row stars - 1 holds the offsets for that many stars. Shorter rows are padded with zeros
        // that the loop does not reach.
        const double xs[4][4] = {{0}, {-12, 12}, {-16, 0, 16}, {-12, 12, -12, 12}};
        const double ys[4][4] = {{0}, {0, 0}, {6, -8, 6}, {-8, -8, 10, 10}};
        double r = stars == 1 ? 18 : (stars == 2 ? 12 : 10);
        for (int i = 0; i < stars; ++i) badgeStar(cr, cx + xs[stars - 1][i], 40 + ys[stars - 1][i], r, silver);
    } else {
        int stars = rank - 7;
        double r = stars == 1 ? 20 : (stars == 2 ? 13 : 11);
        for (int i = 0; i < stars; ++i) {
            // Stars spread evenly about the centre, 17 px apart: two lie at -8.5 and 8.5, three at
            // -17, 0 and 17 with the middle one raised by 8.
            double x = cx + (stars == 1 ? 0 : (i - (stars - 1) / 2.0) * 17),
                   y = 40 + (stars == 3 && i == 1 ? -8 : 0);
            badgeStar(cr, x, y, r, gold);
        }
    }
    return c;
}

Canvas billet() {
    // The name is centred at x 110, top at 4; the insignia overlaps the left end.
    Canvas c(250, 52);
    cairo_t* cr = c.cr();
    // The right end comes to a point at x 246 and the left end is notched inwards to x 14, like a
    // ribbon.
    polygonPath(cr, {{6, 4}, {238, 4}, {246, 26}, {238, 48}, {6, 48}, {14, 26}});
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 4, 48, rgb(0x4E5A6A), rgb(0x232A33));
    cairo_new_path(cr);
    cairo_rectangle(cr, 14, 8, 222, 6);
    setColor(cr, {1, 1, 1}, 0.15);
    cairo_fill(cr);
    return c;
}

Canvas window() {
    Canvas c(620, 420);
    cairo_t* cr = c.cr();
    bevelPanel(cr, 0, 0, 620, 420, 30, rgb(0x2B3441), rgb(0x8C98A6));
    // A title plate across the top edge.
    roundedRect(cr, 150, 14, 320, 52, 18);
    fillVertical(cr, 14, 66, rgb(0xF4C84A), rgb(0xD88A1E));
    outline(cr, 4);
    // The large star sits at the plate's centre: 150 + 320 / 2 = 310 across and 14 + 52 / 2 = 40
    // down.
    starPath(cr, 310, 40, 18, 8, 5);
    setColor(cr, rgb(0xFFF6D8));
    cairo_fill_preserve(cr);
    outline(cr, 2.5);
    for (int side : {-1, 1}) {
        starPath(cr, 310 + side * 60, 40, 11, 5, 5);
        setColor(cr, rgb(0xFFF6D8));
        cairo_fill_preserve(cr);
        outline(cr, 2);
    }
    return c;
}

// The face colour and the mark are chosen apart, so the green and the grey yes buttons share one
// check mark.
Canvas halfButton(Rgb face, bool check) {
    // The yes and no buttons stand side by side at the window's middle, yes at x 266 and no at x 356,
    // with a gap between them.
    Canvas c(80, 66);
    cairo_t* cr = c.cr();
    bevelButton(cr, 2, 2, 76, 62, 22, face);
    if (check)
        iconCheck(cr, 40, 30, 42, {1, 1, 1});
    else
        iconCross(cr, 40, 30, 40, {1, 1, 1});
    return c;
}

Canvas pointsPanel() {
    Canvas c(180, 146);
    cairo_t* cr = c.cr();
    bevelPanel(cr, 0, 0, 180, 146, 18, rgb(0x1F2731), rgb(0x6E7A88));
    insetSlot(cr, 92, 14, 76, 50, 14, rgb(0x3A4350));
    return c;
}

// The id picks both face and icon: 1 a shell on orange, 2 a crosshair on red, 3 a heart on green.
// Another id would give a green button with no icon.
Canvas statIcon(int id) {
    Canvas c(80, 80);
    cairo_t* cr = c.cr();
    bevelButton(cr, 2, 2, 76, 76, 18, id == 1 ? rgb(0xE0702E) : (id == 2 ? rgb(0xC8403C) : rgb(0x4DB548)));
    if (id == 1) iconShell(cr, 40, 38, 54);
    if (id == 2) iconCrosshair(cr, 40, 38, 54);
    if (id == 3) iconHeart(cr, 40, 40, 50);
    return c;
}

Canvas smallButton(bool plus) {
    // Plus and minus stand 51 px apart in a point panel: a gap of 9 px between them.
    Canvas c(42, 42);
    cairo_t* cr = c.cr();
    bevelButton(cr, 1, 1, 40, 40, 13, plus ? rgb(0x4DB548) : rgb(0xD8453A));
    if (plus)
        iconPlus(cr, 21, 19, 30, {1, 1, 1});
    else
        iconMinus(cr, 21, 19, 30, {1, 1, 1});
    return c;
}

// Behind the player's own badge in the rank list: a golden halo with a ring, open below, where the rank's name
// stands over the badge's point. The mark's top is 7 px above the badge's and the name's top 89 px below it.
Canvas currentMark() {
    constexpr int kWidth = 104, kHeight = 84;
    // Either end of the ring, below the level of its centre.
    constexpr double kRingEnd = 33 * M_PI / 180;
    Canvas c(kWidth, kHeight);
    cairo_t* cr = c.cr();
    const double centre = kWidth / 2.0;
    // Bright out to the badge's sides, so that the glow shows around it.
    const Rgb gold = rgb(0xFFE27A);
    cairo_push_group(cr);
    cairo_arc(cr, centre, centre, centre - 3, 0, 2 * M_PI);
    fillGradient(cr, cairo_pattern_create_radial(centre, centre, 0, centre, centre, centre - 3),
                 {{0, gold, 0.85}, {0.65, gold, 0.6}, {1, gold, 0}});
    cairo_pop_group_to_source(cr);
    // The glow fades out before the mark's lower edge instead of ending on a line.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, kHeight - 26, 0, kHeight - 4);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_arc(cr, centre, centre, centre - 8, M_PI - kRingEnd, 2 * M_PI + kRingEnd);
    setColor(cr, rgb(0xF2A516));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return c;
}

}  // namespace

void addRanks(PackWriter& game) {
    for (int rank = 1; rank <= 10; ++rank) game.addImage("ranks/rank_" + std::to_string(rank), rankBadge(rank));
    game.addImage("ranks/gui_tanks_rank", billet());
    game.addImage("ranks/current_mark", currentMark());
    game.addImage("ranks/rank_window", window());
    game.addImage("ranks/yes_left_button", halfButton(rgb(0x4DB548), true));
    game.addImage("ranks/yes_white_left_button", halfButton(rgb(0xA9AFB7), true));
    game.addImage("ranks/no_right_button", halfButton(rgb(0xD8453A), false));
    Canvas close(112, 66);
    bevelButton(close.cr(), 2, 2, 108, 62, 24, rgb(0x4DB548));
    iconCheck(close.cr(), 56, 30, 46, {1, 1, 1});
    game.addImage("ranks/yes_button", close);
    game.addImage("ranks/points", pointsPanel());
    for (int id = 1; id <= 3; ++id) game.addImage("ranks/icon_" + std::to_string(id), statIcon(id));
    game.addImage("ranks/plus", smallButton(true));
    game.addImage("ranks/minus", smallButton(false));
}

}  // namespace assetgen
