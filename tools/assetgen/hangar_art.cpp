/*
 * Draws the hangar screen's pictures and adds them to the pack under gui/. Each helper returns a
 * finished Canvas with its layout in fixed pixels, and addHangar gives the results their asset
 * names. The back wall is drawn once at full width and cut in two, while the locked tanks are dark
 * silhouettes of the pictures drawn by drawHeroTank. Positions inside a panel have to agree with
 * where the game places its own texts and buttons.
 */
#include <cmath>
#include <string>

#include "generators.hpp"
#include "icons.hpp"
#include "pack_writer.hpp"
#include "scenery.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

constexpr int kPanelW = 300, kPanelH = 330;

// The top line: the hangar's back wall with three lit bays whose stands stand at x 240, 580, 910.
Canvas topLine() {
    Canvas c(1136, 140);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 1136, 140);
    fillVertical(cr, 0, 140, rgb(0x46505C), rgb(0x2B3139));
    // The fill leaves its path in place, so it is dropped here; otherwise the first seam would
    // stroke the whole wall's outline too.
    cairo_new_path(cr);
    // Sixteen plates of 71 px fill the 1136 px exactly, each with rivets 6 px in from its left and
    // right edges.
    for (int x = 0; x < 1136; x += 71) {
        cairo_rectangle(cr, x, 0, 71, 140);
        setColor(cr, rgb(0x1F242A), 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        rivet(cr, x + 6, 8, 2);
        rivet(cr, x + 65, 8, 2);
    }
    // The cone widens from 48 px at the lamp to 260 px at the floor, while its light fades from
    // 0.35 to 0.05 alpha. The lamp is drawn after the cone and covers its top.
    for (double bay : {240.0, 580.0, 910.0}) {
        // A lamp above each bay and its cone of light.
        cairo_move_to(cr, bay - 24, 12);
        cairo_line_to(cr, bay + 24, 12);
        cairo_line_to(cr, bay + 130, 140);
        cairo_line_to(cr, bay - 130, 140);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 12, 0, 140);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.75, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.75, 0.05);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        roundedRect(cr, bay - 30, 2, 60, 12, 5);
        shadedShape(cr, 2, 14, rgb(0xFFE9A8), 2.5);
    }
    // A hazard beam along the bottom.
    cairo_rectangle(cr, 0, 128, 1136, 12);
    setColor(cr, rgb(0x2A2A2A));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 130, 1136, 8);
    cairo_clip(cr);
    // Each stripe is 14 px wide in a pitch of 28, so yellow and dark alternate evenly. Starting at
    // -20 covers the left end, and the clip trims what runs over the sides.
    for (int x = -20; x < 1160; x += 28) {
        polygonPath(cr, {{static_cast<double>(x), 138}, {x + 8.0, 130}, {x + 22.0, 130}, {x + 14.0, 138}});
        setColor(cr, rgb(0xF2C230));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    return c;
}

Canvas stand() {
    Canvas c(240, 46);
    cairo_t* cr = c.cr();
    // The stand is two discs 6 px apart in height: the lower one shows below the upper as its
    // metal side. It must be drawn first.
    ellipse(cr, 120, 30, 114, 13);
    fillVertical(cr, 17, 43, rgb(0x6E7884), rgb(0x2E343B));
    outline(cr, 3);
    ellipse(cr, 120, 24, 110, 12);
    fillRadial(cr, 120, 24, 110, rgb(0xBFF4FF), rgb(0x4AA8D8));
    outline(cr, 3);
    ellipse(cr, 120, 24, 80, 7);
    setColor(cr, {1, 1, 1}, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c;
}

// The backdrop under the panels, mirrored by the game into the right half.
Canvas upgradeBackdrop() {
    Canvas c(568, 358);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 568, 358);
    fillVertical(cr, 0, 358, rgb(0x3A424C), rgb(0x20252B));
    cairo_new_path(cr);
    // Rows are 40 px high and bricks 80 px apart. Integer division numbers the rows: y 20 gives
    // row 0 starting at x 0, y 60 gives row 1 starting at x 40, half a brick along.
    for (int y = 20; y < 358; y += 40)
        for (int x = (y / 40) % 2 * 40; x < 568; x += 80) {
            roundedRect(cr, x + 4, y + 4, 72, 32, 4);
            setColor(cr, rgb(0x4A5460), 0.45);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0, 0, 568, 6);
    setColor(cr, kOutline);
    cairo_fill(cr);
    return c;
}

Canvas upgradePanel() {
    Canvas c(kPanelW, kPanelH);
    cairo_t* cr = c.cr();
    bevelPanel(cr, 0, 0, kPanelW, kPanelH, 22, rgb(0x2F3A48), rgb(0x8894A2));
    // Three rows: damage, critical damage, health, each with its pictogram on the left.
    const double rowTop[] = {12, 117, 222};
    // Rows are 105 px apart. The dividing line lies 6 px above a row, at y 111 and 216, and the
    // first row has none.
    for (int i = 0; i < 3; ++i) {
        double y = rowTop[i];
        if (i > 0) {
            cairo_move_to(cr, 16, y - 6);
            cairo_line_to(cr, kPanelW - 16, y - 6);
            setColor(cr, rgb(0x5E6A78), 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The tile spans x 18 to 90 and y + 8 to y + 80, so its centre is (54, y + 44), where the
        // shell and the crosshair are placed.
        roundedRect(cr, 18, y + 8, 72, 72, 16);
        fillVertical(cr, y + 8, y + 80, rgb(0x1C232C), rgb(0x36414E));
        setColor(cr, rgb(0x0E1216));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (i == 0) iconShell(cr, 54, y + 44, 54);
        if (i == 1) iconCrosshair(cr, 54, y + 44, 56);
        if (i == 2) iconHeart(cr, 54, y + 46, 52);
    }
    return c;
}

Canvas unlockPanel() {
    Canvas c(kPanelW, kPanelH);
    cairo_t* cr = c.cr();
    bevelPanel(cr, 0, 0, kPanelW, kPanelH, 22, rgb(0x2A2F36), rgb(0x6F7780));
    // The silhouette goes at (150, 100) and the buy button at (150, 270).
    cairo_save(cr);
    roundedRect(cr, 16, 16, kPanelW - 32, kPanelH - 32, 14);
    cairo_clip(cr);
    // Faint bands 20 px wide lean 140 px to the right as they rise. They begin far left of the
    // panel so that the slant leaves no bare corner, and the clip cuts them to the inset frame.
    for (int x = -300; x < kPanelW + 300; x += 40) {
        polygonPath(cr, {{static_cast<double>(x), 230}, {x + 20.0, 230}, {x + 160.0, 16}, {x + 140.0, 16}});
        setColor(cr, {1, 1, 1}, 0.035);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // A soft ground shadow below the silhouette's place, drawn after the clip is lifted.
    ellipse(cr, 150, 158, 110, 14);
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    TextStyle s;
    s.size = 20;
    s.outlineWidth = 4;
    s.top = rgb(0xF4C84A);
    s.bottom = rgb(0xE08A1E);
    drawTextLine(cr, "NEW TANK", 150, 212, s, Align::Centre);
    return c;
}

Canvas priceButton(int w, int h, Rgb face, bool coinMark) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    // The radius is half the inset height, which makes the ends full half circles: h 64 gives a 62
    // px button with radius 31.
    bevelButton(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1, face);
    if (coinMark) iconCoin(cr, 26, h / 2.0 - 1, 13);
    return c;
}

}  // namespace

void addHangar(PackWriter& game) {
    // Both pictures come from one drawing because the middle bay, at x 580, straddles the centre
    // line at 568.
    Canvas line = topLine();
    game.addImage("gui/angar/back_angar_1", half(line, false));
    game.addImage("gui/angar/back_angar_2", half(line, true));
    game.addImage("gui/angar/lite", stand());
    game.addImage("gui/angar/upgrade_main", upgradeBackdrop());
    game.addImage("gui/angar/upgrade", upgradePanel());
    game.addImage("gui/angar/unlock_panel", unlockPanel());
    // Only tanks 2 and 3 have a silhouette. They are drawn afresh from the same design, so a
    // change to a tank's shape carries over here.
    game.addImage("gui/angar/tank_black_1", silhouette(drawHeroTank(2), rgb(0x0E1013), 0.92));
    game.addImage("gui/angar/tank_black_2", silhouette(drawHeroTank(3), rgb(0x0E1013), 0.92));
    game.addImage("gui/angar/unlock_buton", priceButton(210, 64, rgb(0x7B828C), true));
    game.addImage("gui/angar/unlock_buton_1", priceButton(210, 64, rgb(0x4DB548), true));
    // Centred at x 224 of a 300-wide panel, the price buttons end 16 px inside its edge.
    game.addImage("gui/button_money", priceButton(120, 52, rgb(0x4DB548), false));
    game.addImage("gui/button_money_inactive", priceButton(120, 52, rgb(0x7B828C), false));
}

}  // namespace assetgen
