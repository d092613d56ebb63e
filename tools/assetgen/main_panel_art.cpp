#include <cmath>
#include <functional>
#include <string>

#include "generators.hpp"
#include "icons.hpp"
#include "pack_writer.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

// The strip's left half; the game mirrors it for the right half, so the sockets of the garage
// button (x 42), the coin counter (220) and the first skill (418) reappear under the sound switch,
// the rank button and the third skill, and the middle skill's socket is cut in half at x 568.
Canvas panelStrip() {
    const int w = 568, h = 152;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(0x5E6B4A), rgb(0x38402C));
    cairo_new_path(cr);
    // Brushed plates with seams and rivets.
    for (int x = 0; x < w; x += 142) {
        cairo_rectangle(cr, x + 1, 18, 140, h - 22);
        setColor(cr, rgb(0x26291E), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        rivet(cr, x + 8, 26, 2.4);
        rivet(cr, x + 8, h - 10, 2.4);
    }
    // The raised top edge with hazard stripes.
    cairo_rectangle(cr, 0, 0, w, 18);
    fillVertical(cr, 0, 18, rgb(0x8E9A72), rgb(0x4B5638));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 4, w, 10);
    cairo_clip(cr);
    for (int x = -20; x < w + 20; x += 24) {
        polygonPath(cr, {{static_cast<double>(x), 14}, {x + 10.0, 4}, {x + 22.0, 4}, {x + 12.0, 14}});
        setColor(cr, rgb(0xF2C230));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_rectangle(cr, 0, 4, w, 10);
    setColor(cr, kOutline, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 18);
    cairo_line_to(cr, w, 18);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The strip's right half is this one mirrored: a riveted clamp over the stripes at the mirror line, so the
    // stripes of the two halves end against it instead of meeting in a notch.
    roundedRect(cr, w - 14, 1, 30, 16, 3);
    fillVertical(cr, 1, 17, rgb(0x7A8560), rgb(0x3E4632));
    outline(cr, 2);
    rivet(cr, w - 7, 9, 2.2);
    // Sockets for the parts that sit on the strip.
    auto socket = [&](double cx, double cy, double rw, double rh) {
        roundedRect(cr, cx - rw / 2, cy - rh / 2, rw, rh, 18);
        fillVertical(cr, cy - rh / 2, cy + rh / 2, rgb(0x1E2219), rgb(0x3E4632));
        setColor(cr, rgb(0x9AA67E), 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
    socket(42, 84, 92, 92);
    socket(220, 80, 236, 86);
    socket(418, 80, 118, 118);
    socket(568, 80, 118, 118);
    return c;
}

Canvas roundButton(int size, Rgb face, const std::function<void(cairo_t*, double, double, double)>& icon,
                   bool mirrored = false) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    if (mirrored) mirrorCanvas(cr, size);
    bevelButton(cr, 2, 2, size - 4, size - 4, size / 2.0 - 2, face);
    icon(cr, size / 2.0, size / 2.0 - 2, size * 0.55);
    return c;
}

Canvas skillButton(int which, bool ready) {
    const int size = 104;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const Rgb faces[] = {rgb(0xE2553A), rgb(0x3C9BE0), rgb(0x58B947)};
    Rgb face = ready ? faces[which - 1] : rgb(0x5F646C);
    bevelButton(cr, 2, 2, size - 4, size - 4, 24, face);
    double cx = size / 2.0, cy = size / 2.0 - 4;
    Rgb iconColour = ready ? rgb(0xF4F6F8) : rgb(0x9AA0A8);
    // Skill 1 is the rocket barrage, 2 the protective field, 3 the repair.
    if (which == 1) iconRocket(cr, cx, cy, 60, iconColour);
    if (which == 2) iconShield(cr, cx, cy, 60, ready ? rgb(0x9FDBFF) : iconColour);
    if (which == 3) iconWrench(cr, cx, cy, 64, iconColour);
    if (!ready) {
        // Darkened so that the cool-down time written over its middle reads clearly.
        roundedRect(cr, 5, 5, size - 10, size - 14, 20);
        setColor(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
    }
    return c;
}

Canvas bar(int w, int h, Rgb top, Rgb bottom, bool slot) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    if (slot) {
        roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
        fillVertical(cr, 0, h, darken(top, 0.2), bottom);
        outline(cr, 3);
    } else {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2.0);
        fillVertical(cr, 0, h, top, bottom);
        cairo_new_path(cr);
        roundedRect(cr, 3, 1.5, w - 6, h * 0.35, h * 0.2);
        setColor(cr, {1, 1, 1}, 0.4);
        cairo_fill(cr);
    }
    return c;
}

}  // namespace

void addMainPanel(PackWriter& game) {
    game.addImage("gui/main_1", panelStrip());

    // The game mirrors both garage-slot buttons, so their pictures are drawn mirrored.
    game.addImage(
        "gui/button_angar",
        roundButton(
            84, rgb(0xF29A2E), [](cairo_t* cr, double x, double y, double s) { iconGarage(cr, x, y, s); }, true));
    game.addImage("gui/button_back",
                  roundButton(
                      84, rgb(0x3E9BE3),
                      [](cairo_t* cr, double x, double y, double s) { iconBackArrow(cr, x, y, s); }, true));
    game.addImage("gui/button_sound",
                  roundButton(80, rgb(0x55B547),
                              [](cairo_t* cr, double x, double y, double s) { iconSpeaker(cr, x, y, s, false); }));
    game.addImage("gui/button_mute", roundButton(80, rgb(0x8C929A), [](cairo_t* cr, double x, double y, double s) {
                      iconSpeaker(cr, x, y, s, true);
                  }));

    // The coin counter: its coin goes at (14, 20) and its amount is centred at x 120, top at 20.
    Canvas money(220, 74);
    insetSlot(money.cr(), 3, 3, 214, 68, 20, rgb(0x3A3F47));
    game.addImage("gui/money_window", money);
    Canvas coin(36, 36);
    iconCoin(coin.cr(), 18, 18, 15.5);
    game.addImage("gui/coin_icon", coin);

    for (int which = 1; which <= 3; ++which) {
        game.addImage("gui/skill_" + std::to_string(which), skillButton(which, true));
        game.addImage("gui/skill_black_" + std::to_string(which), skillButton(which, false));
    }
    Canvas lock(52, 60);
    iconLock(lock.cr(), 26, 28, 52);
    game.addImage("gui/skill_lock", lock);

    // The rank button; its pulsing attention mark sits at (155, -28) on its top-right corner.
    Canvas rank(170, 80);
    {
        cairo_t* cr = rank.cr();
        bevelButton(cr, 2, 2, 166, 76, 22, rgb(0xF2B632));
        iconChevronUp(cr, 34, 36, 40, rgb(0xE8473A));
        iconChevronUp(cr, 34, 48, 40, rgb(0xE8473A));
        TextStyle s;
        s.size = 24;
        s.outlineWidth = 5;
        drawTextLine(cr, "RANK", 104, 35, s, Align::Centre);
        drawTextLine(cr, "UP!", 104, 62, s, Align::Centre);
    }
    game.addImage("gui/rank/new_rank", rank);
    Canvas attention(44, 44);
    {
        cairo_t* cr = attention.cr();
        cairo_arc(cr, 22, 22, 19, 0, 2 * M_PI);
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        fillRadial(cr, 16, 14, 26, rgb(0xFF8A7A), rgb(0xD81E22));
        cairo_new_path(cr);
        TextStyle s;
        s.size = 30;
        s.outlineWidth = 4;
        drawTextLine(cr, "!", 22, 33, s, Align::Centre);
    }
    game.addImage("gui/attention", attention);

    game.addImage("gui/bars/hp_4", bar(92, 16, rgb(0x3B2A2A), rgb(0x1E1616), true));
    game.addImage("gui/bars/hp_3", bar(84, 8, rgb(0xA8F06A), rgb(0x3E9E2A), false));

    // The boss bar runs from x 348 to 788 at y 60; the boss emblem at (780, 12) covers its right end.
    game.addImage("gui/boss/boss_bar_back", bar(440, 36, rgb(0x3A3036), rgb(0x1B171A), true));
    game.addImage("gui/boss/boss_bar_front", bar(424, 22, rgb(0xFFB347), rgb(0xE0321E), false));
    Canvas emblem(84, 92);
    {
        cairo_t* cr = emblem.cr();
        polygonPath(cr, {{42, 4}, {80, 18}, {76, 60}, {42, 88}, {8, 60}, {4, 18}});
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        fillVertical(cr, 4, 88, rgb(0xE84A3A), rgb(0x8E1A1A));
        cairo_new_path(cr);
        polygonPath(cr, {{42, 12}, {72, 23}, {69, 57}, {42, 79}, {15, 57}, {12, 23}});
        setColor(cr, rgb(0xFFB0A0), 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        iconSkull(cr, 42, 44, 50);
    }
    game.addImage("gui/boss/boss", emblem);
    game.addImage("gui/boss/hp_back", bar(220, 24, rgb(0x3A3036), rgb(0x1B171A), true));
    game.addImage("gui/boss/hp_front", bar(208, 14, rgb(0xFF8A5A), rgb(0xC81E1E), false));
}

}  // namespace assetgen
