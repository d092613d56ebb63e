/*
 * Builds the title screen's images with cairo and stores them in the pack under main_screen. The
 * backdrop is painted once as a single 1136 by 640 picture and then added as two halves, so the
 * sky, rays and hills run on across the join. The logo is a single canvas with a tank behind a
 * ribbon and the title. The buttons share one pill face, and a callback draws each one's content
 * on top of it.
 */
#include <cmath>
#include <functional>

#include "generators.hpp"
#include "icons.hpp"
#include "pack_writer.hpp"
#include "scenery.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

// A sunset over the battlefield, with rays behind where the logo pops in at (568, 160).
Canvas backdrop() {
    Canvas c(1136, 640);
    cairo_t* cr = c.cr();
    skyGradient(cr, 1136, 460, rgb(0x2C3E7A), rgb(0xFFB25E));
    cairo_save(cr);
    // Half a ray turned, so that no ray's edge runs straight down the middle, where the halves meet.
    for (int i = 0; i < 18; ++i) {
        // Rays are 10 degrees wide with 10 degree gaps, since each step of i turns 20 degrees. The
        // added 5 degrees make ray 4 run from 85 to 95 degrees, straddling the vertical at x =
        // 568.
        double a0 = i * M_PI / 9 + M_PI / 36, a1 = a0 + M_PI / 18;
        cairo_move_to(cr, 568, 200);
        // A length of 1400 puts the outer edge of each triangle off the canvas: the farthest
        // corner is only about 718 px from (568, 200).
        cairo_line_to(cr, 568 + std::cos(a0) * 1400, 200 + std::sin(a0) * 1400);
        cairo_line_to(cr, 568 + std::cos(a1) * 1400, 200 + std::sin(a1) * 1400);
        cairo_close_path(cr);
        setColor(cr, rgb(0xFFE3A0), 0.12);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    glow(cr, 568, 330, 260, rgb(0xFFE7B0), 0.6);
    hills(cr, 1136, 400, 30, 640, rgb(0x6A4A5E), 41, 0.3);
    hills(cr, 1136, 450, 22, 640, rgb(0x4A3B4E), 42, 0.3);
    hills(cr, 1136, 510, 18, 640, rgb(0x2E2A36), 43, 0.4);
    Rng rng(44);
    for (int i = 0; i < 5; ++i)
        cloud(cr, 60 + i * 250 + rng.range(-30, 30), 70 + rng.range(0, 70), rng.range(0.6, 0.9), 0.5);
    // Silhouettes of tanks on the ridge, facing each other.
    Canvas hero = silhouette(drawHeroTank(1), rgb(0x1E1A24));
    c.paint(hero, 90, 420);
    Canvas hero2 = silhouette(drawHeroTank(2), rgb(0x1E1A24));
    cairo_save(cr);
    // With x scaled by -1 the picture grows leftwards from 1060, so this is where the source
    // image's left edge ends up.
    cairo_translate(cr, 1060, 430);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, hero2.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    c.dither(3);
    return c;
}

Canvas logo() {
    Canvas c(700, 300);
    cairo_t* cr = c.cr();
    Canvas tank = drawHeroTank(1);
    cairo_save(cr);
    // 224 * 0.75 is half of 224 at the 1.5 scale below, which centres a picture 224 px wide on x =
    // 350, from 182 to 518. Changing the scale means changing this factor too.
    cairo_translate(cr, 350 - 224 * 0.75, 2);
    cairo_scale(cr, 1.5, 1.5);
    cairo_set_source_surface(cr, tank.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // A ribbon under the title.
    polygonPath(cr, {{20, 176}, {680, 176}, {660, 214}, {680, 252}, {20, 252}, {40, 214}});
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 6);
    // The path is kept for the fill, which covers the inner half of the 6 px stroke and leaves a 3
    // px rim outside.
    cairo_stroke_preserve(cr);
    fillVertical(cr, 176, 252, rgb(0xE8473A), rgb(0x9E1E1E));
    cairo_new_path(cr);
    TextStyle s;
    s.size = 78;
    s.top = rgb(0xFFF6C8);
    s.bottom = rgb(0xF2A516);
    s.outlineWidth = 10;
    s.shadowOffset = 6;
    // The style is complete before the loop measures it. The size then drops by 1 until the title
    // is at most 620 px wide, which around x = 350 spans 40 to 660, exactly between the ribbon's
    // two notches.
    s.condense = 0.92;
    while (textWidth(cr, "STEEL BARRAGE", s) > 620) s.size -= 1;
    drawTextLine(cr, "STEEL BARRAGE", 350, 244, s, Align::Centre);
    return c;
}

// The face sits 2 px inside the canvas, and its radius is half its height, which rounds the ends
// into semicircles. The content runs before this returns, so callers may capture their locals by
// reference.
Canvas pillButton(int w, int h, Rgb face, const std::function<void(cairo_t*)>& content) {
    Canvas c(w, h);
    bevelButton(c.cr(), 2, 2, w - 4, h - 4, (h - 4) / 2.0, face);
    content(c.cr());
    return c;
}

}  // namespace

void addTitleScreen(PackWriter& game) {
    Canvas back = backdrop();
    game.addImage("main_screen/main_back_left", half(back, false));
    game.addImage("main_screen/main_back_right", half(back, true));
    game.addImage("main_screen/tank", logo());
    TextStyle caption;
    caption.size = 44;
    caption.outlineWidth = 7;
    game.addImage("main_screen/play_button", pillButton(250, 112, rgb(0x4DB548), [&](cairo_t* cr) {
                      // The triangle and the word are set as one group, a gap of ink apart, with the
                      // triangle's middle on the capitals' middle.
                      const double icon = 50, gap = 12;
                      const cairo_text_extents_t word = textExtents(cr, "PLAY", caption);
                      // The group is the triangle's 38.5 px, the 12 px gap and the word's ink.
                      // With ink 120 px wide that makes 170.5, so left is 39.75.
                      const double left = (250 - (icon * 0.77 + gap + word.width)) / 2;
                      // y_bearing is negative for ink above the baseline. With a bearing of -32
                      // and a height of 32 the baseline is 70, and the ink runs from 38 to 70 with
                      // its middle on 54.
                      const double baseline = 54 - (word.y_bearing + word.height / 2);
                      iconPlay(cr, left + icon * 0.32, 54, icon);
                      drawTextLine(cr, "PLAY", left + icon * 0.77 + gap - word.x_bearing, baseline, caption,
                                   Align::Left);
                  }));
    TextStyle small = caption;
    small.size = 32;
    small.outlineWidth = 6;
    game.addImage("main_screen/more_button", pillButton(180, 84, rgb(0x3E9BE3), [&](cairo_t* cr) {
                      // The face's own ellipsis, so that its dots sit on the baseline at the face's spacing.
                      const cairo_text_extents_t word = textExtents(cr, "MORE\u2026", small);
                      const double baseline = 40 - (word.y_bearing + word.height / 2);
                      // Centres the ink rather than the advance: subtracting x_bearing puts the
                      // ink's left edge at 90 minus half its width.
                      drawTextLine(cr, "MORE\u2026", 90 - word.x_bearing - word.width / 2, baseline, small,
                                   Align::Left);
                  }));
    game.addImage("main_screen/sound_button",
                  pillButton(96, 96, rgb(0xF29A2E), [](cairo_t* cr) { iconSpeaker(cr, 48, 45, 56, false); }));
    // Same size and icon position as the sound button, so swapping one image for the other moves
    // nothing.
    game.addImage("main_screen/mute_sound",
                  pillButton(96, 96, rgb(0x8C929A), [](cairo_t* cr) { iconSpeaker(cr, 48, 45, 56, true); }));
}

}  // namespace assetgen
