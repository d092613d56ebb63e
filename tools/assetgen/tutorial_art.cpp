#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"
#include "text.hpp"

namespace assetgen {

namespace {

const Rgb kSkin = rgb(0xFFD6B8);
const Rgb kUniform = rgb(0x5E8C3E);
const Rgb kHair = rgb(0x8A4B22);

void inkFill(cairo_t* cr, Rgb colour, double line, double y0, double y1) {
    setColor(cr, kOutline);
    cairo_set_line_width(cr, line);
    cairo_stroke_preserve(cr);
    fillVertical(cr, y0, y1, lighten(colour, 0.2), darken(colour, 0.12));
    cairo_new_path(cr);
}

// The instructor: a cheerful tank commander in an olive uniform and cap, one hand raised.
Canvas girl() {
    Canvas c(250, 400);
    cairo_t* cr = c.cr();
    // Ponytail behind the head.
    cairo_move_to(cr, 70, 90);
    cairo_curve_to(cr, 20, 110, 20, 190, 46, 230);
    cairo_curve_to(cr, 60, 200, 70, 150, 90, 120);
    cairo_close_path(cr);
    inkFill(cr, kHair, 4, 90, 230);
    // Boots and legs.
    for (double x : {98.0, 142.0}) {
        roundedRect(cr, x - 13, 318, 26, 54, 8);
        inkFill(cr, rgb(0x4A5A36), 4, 318, 372);
        roundedRect(cr, x - 18, 360, 36, 32, 10);
        inkFill(cr, rgb(0x3A2A22), 4, 360, 392);
    }
    // Body: jacket with belt.
    cairo_move_to(cr, 78, 190);
    cairo_curve_to(cr, 70, 240, 68, 300, 72, 330);
    cairo_line_to(cr, 168, 330);
    cairo_curve_to(cr, 172, 300, 170, 240, 162, 190);
    cairo_curve_to(cr, 140, 178, 100, 178, 78, 190);
    cairo_close_path(cr);
    inkFill(cr, kUniform, 4.5, 180, 330);
    cairo_rectangle(cr, 71, 282, 98, 14);
    inkFill(cr, rgb(0x5A3A22), 3, 282, 296);
    roundedRect(cr, 111, 280, 18, 18, 3);
    inkFill(cr, rgb(0xF2C230), 2.5, 280, 298);
    // Collar, tie and a badge.
    polygonPath(cr, {{100, 186}, {120, 214}, {140, 186}});
    inkFill(cr, rgb(0xF4F0E6), 3, 186, 214);
    polygonPath(cr, {{116, 200}, {124, 200}, {127, 244}, {120, 254}, {113, 244}});
    inkFill(cr, rgb(0xD8453A), 2.5, 200, 254);
    starPath(cr, 148, 222, 9, 4, 5);
    setColor(cr, rgb(0xF6C433));
    cairo_fill_preserve(cr);
    outline(cr, 2);
    // Left arm at the side, right arm raised in a wave.
    cairo_move_to(cr, 82, 196);
    cairo_curve_to(cr, 56, 230, 54, 270, 64, 292);
    strokeInked(cr, kUniform, 20, 28);
    cairo_arc(cr, 65, 298, 12, 0, 2 * M_PI);
    inkFill(cr, kSkin, 4, 286, 310);
    cairo_move_to(cr, 158, 198);
    cairo_curve_to(cr, 190, 190, 205, 160, 208, 128);
    strokeInked(cr, kUniform, 20, 28);
    ellipse(cr, 209, 112, 15, 18);
    inkFill(cr, kSkin, 4, 94, 130);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 198 + i * 8, 86 - (i == 1 ? 6 : 0), 8, 20, 4);
        inkFill(cr, kSkin, 3, 80, 106);
    }
    // Head.
    ellipse(cr, 120, 118, 54, 58);
    inkFill(cr, kSkin, 4.5, 60, 176);
    // Hair fringe under the cap.
    cairo_move_to(cr, 66, 112);
    cairo_curve_to(cr, 70, 70, 170, 70, 174, 112);
    cairo_curve_to(cr, 160, 96, 140, 92, 128, 104);
    cairo_curve_to(cr, 118, 92, 90, 94, 66, 112);
    cairo_close_path(cr);
    inkFill(cr, kHair, 4, 70, 112);
    // Cap with a peak and a star.
    cairo_move_to(cr, 62, 84);
    cairo_curve_to(cr, 60, 40, 180, 40, 178, 84);
    cairo_close_path(cr);
    inkFill(cr, rgb(0x4F7A34), 4.5, 44, 84);
    cairo_move_to(cr, 58, 84);
    cairo_curve_to(cr, 100, 76, 150, 76, 184, 84);
    cairo_curve_to(cr, 160, 98, 90, 98, 58, 84);
    cairo_close_path(cr);
    inkFill(cr, rgb(0x2F3A24), 4, 76, 96);
    starPath(cr, 120, 62, 12, 5, 5);
    setColor(cr, rgb(0xF6C433));
    cairo_fill_preserve(cr);
    outline(cr, 2.5);
    // Face: eyes with highlights, blush and a smile.
    for (double x : {100.0, 140.0}) {
        ellipse(cr, x, 124, 8, 11);
        setColor(cr, rgb(0x2A1E1A));
        cairo_fill(cr);
        cairo_arc(cr, x + 2.5, 120, 3, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        ellipse(cr, x + (x < 120 ? -8 : 8), 144, 9, 5);
        setColor(cr, rgb(0xFF8A8A), 0.45);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 106, 150);
    cairo_curve_to(cr, 112, 162, 128, 162, 134, 150);
    cairo_close_path(cr);
    setColor(cr, rgb(0x9A2A2A));
    cairo_fill_preserve(cr);
    outline(cr, 2.5);
    return c;
}

// The speech bubble; the step's text goes at its middle (268, 110), the tail points at the girl.
Canvas bubble() {
    Canvas c(540, 240);
    cairo_t* cr = c.cr();
    std::function<void()> body = [&] { roundedRect(cr, 12, 10, 516, 196, 60); };
    std::function<void()> tail = [&] {
        cairo_move_to(cr, 70, 180);
        cairo_curve_to(cr, 60, 210, 40, 226, 14, 234);
        cairo_curve_to(cr, 60, 232, 100, 214, 130, 196);
        cairo_close_path(cr);
    };
    // Both outlines first, then both fills, so the tail joins the body without a seam.
    for (const auto& shape : {body, tail}) {
        shape();
        setColor(cr, kOutline);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    for (const auto& shape : {body, tail}) {
        shape();
        fillVertical(cr, 10, 234, rgb(0xFFFFFF), rgb(0xE4EEF6));
        cairo_new_path(cr);
    }
    roundedRect(cr, 40, 20, 460, 40, 20);
    setColor(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
    return c;
}

Canvas bubbleText(const std::vector<std::string>& lines) {
    TextStyle s;
    s.size = 30;
    s.top = rgb(0x2B4A7A);
    s.bottom = rgb(0x1B2C48);
    s.outlineWidth = 0;
    return textImage(lines, s, 4);
}

// One tap of the pointing hand: it lifts, presses down onto the point near (100, 118) and a ring
// spreads from the fingertip. The game places the frames' top-left corner so that this point lands
// on the garage button, the repair skill, an enemy or a price button.
Canvas fingerFrame(int f) {
    Canvas c(230, 200);
    cairo_t* cr = c.cr();
    const double t = (f - 1) / 20.0;
    const Point tip{100, 118};
    const double angle = 0.8;  // the finger comes from the upper right
    const double lift = 14 * (0.5 + 0.5 * std::cos(2 * M_PI * t));
    if (t > 0.4) {
        double k = (t - 0.4) / 0.6;
        ellipse(cr, tip.x, tip.y, 10 + 34 * k, (10 + 34 * k) * 0.6);
        setColor(cr, {1, 1, 1}, 0.9 * (1 - k));
        cairo_set_line_width(cr, 5 * (1 - k) + 1);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, tip.x + std::sin(angle) * lift, tip.y - std::cos(angle) * lift);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 0.68, 0.68);
    // The local frame has the fingertip at the origin and the arm going up.
    roundedRect(cr, -18, -184, 62, 46, 10);
    inkFill(cr, rgb(0x3F8FD6), 4, -184, -138);
    roundedRect(cr, -22, -140, 70, 78, 26);
    inkFill(cr, kSkin, 4, -140, -62);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 14 + i * 0, -112 + i * 20, 40, 20, 10);
        inkFill(cr, kSkin, 3.5, -112 + i * 20, -92 + i * 20);
    }
    roundedRect(cr, -12, -100, 24, 102, 12);
    inkFill(cr, kSkin, 4, -100, 2);
    ellipse(cr, 0, -10, 7, 8);
    setColor(cr, rgb(0xFFF0E6), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    return c;
}

}  // namespace

void addTutorial(PackWriter& game) {
    game.addImage("tutorials/girl", girl());
    game.addImage("tutorials/mind", bubble());
    game.addImage("tutorials/welcome_text",
                  bubbleText({"Welcome, Commander!", "Enemy tanks are coming.", "Let's hold the line!"}));
    game.addImage("tutorials/enemy",
                  bubbleText({"Tap the enemy tanks", "to hit them yourself.", "Give it a try!"}));
    game.addImage("tutorials/skills",
                  bubbleText({"Your tanks took damage!", "Press the REPAIR skill", "to fix them up."}));
    game.addImage("tutorials/upgrade_text",
                  bubbleText({"You earned coins!", "Open the HANGAR and", "buy an upgrade."}));
    game.addImage("tutorials/when_text",
                  bubbleText({"Save up your coins", "to unlock new tanks", "right here in the hangar."}));
    TextStyle prompt;
    prompt.size = 34;
    prompt.top = rgb(0xFFFFFF);
    prompt.bottom = rgb(0xFFE38A);
    prompt.outlineWidth = 6;
    game.addImage("tutorials/click_text", textImage({"TAP TO CONTINUE"}, prompt));
    for (int f = 1; f <= 20; ++f) game.addImage("tutorials/finger/finger_" + std::to_string(f), fingerFrame(f));
}

}  // namespace assetgen
