#include <cmath>
#include <vector>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

// The options window: a panel of the rank windows' kind, tall enough for five rows of buttons and, below
// them, a slot where messages and a save code are shown.
constexpr int kWindowW = 620;
constexpr int kWindowH = 580;
// The message slot's width, inside the panel's rim; the rows are as wide.
constexpr int kSlotW = kWindowW - 60;

// A bevelled plate with its title on a gold pill, inset pillX from each side: the kind of panel both windows are.
Canvas titledPanel(int width, int height, double pillX, const char* caption, double captionSize, double baseline) {
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    bevelPanel(cr, 0, 0, width, height, 30, rgb(0x2B3441), rgb(0x8C98A6));
    roundedRect(cr, pillX, 14, width - 2 * pillX, 52, 18);
    fillVertical(cr, 14, 66, rgb(0xF4C84A), rgb(0xD88A1E));
    outline(cr, 4);
    TextStyle title;
    title.size = captionSize;
    title.outlineWidth = 6;
    drawTextLine(cr, caption, width / 2.0, baseline, title, Align::Centre);
    return c;
}

Canvas window() {
    Canvas c = titledPanel(kWindowW, kWindowH, 170, "OPTIONS", 34, 53);
    insetSlot(c.cr(), 30, 428, kSlotW, 126, 16, rgb(0x1C232C));
    return c;
}

// The window after time away: the options window's kind of panel with a title of two lines, four slots for
// the figures and room for the OK button.
constexpr int kAwayW = 560;
constexpr int kAwayH = 500;

Canvas awayWindow() {
    Canvas c = titledPanel(kAwayW, kAwayH, 80, "WHILE YOU WERE AWAY", 30, 51);
    for (int row = 0; row < 4; ++row) insetSlot(c.cr(), 30, 86 + row * 72, kAwayW - 60, 60, 14, rgb(0x1C232C));
    return c;
}

// The bar over the stage while time away is played: a sunken slot and its green fill.
constexpr int kBarW = 600;
constexpr int kBarH = 40;

Canvas awayBarBack() {
    Canvas c(kBarW, kBarH);
    insetSlot(c.cr(), 0, 0, kBarW, kBarH, kBarH / 2.0, rgb(0x1C232C));
    return c;
}

Canvas awayBarFront() {
    Canvas c(kBarW, kBarH);
    cairo_t* cr = c.cr();
    roundedRect(cr, 5, 5, kBarW - 10, kBarH - 10, (kBarH - 10) / 2.0);
    fillVertical(cr, 5, kBarH - 5, rgb(0x8EE05A), rgb(0x3E9A2E));
    outline(cr, 2);
    return c;
}

// A row button; its caption is the game's text on it. The rows are as wide as the message slot, so that the
// longest caption, "BATTLE GOES ON WHILE AWAY: OFF", stands at full size clear of the rounded ends.
Canvas rowButton(Rgb face, int width = kSlotW) {
    Canvas c(width, 62);
    bevelButton(c.cr(), 2, 2, width - 4, 58, 24, face);
    return c;
}

// A gear with eight teeth and a hub.
void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    constexpr int kTeeth = 8;
    std::vector<Point> points;
    for (int i = 0; i < kTeeth * 4; ++i) {
        const double angle = (i - 0.5) * M_PI / (kTeeth * 2);
        const double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        points.push_back({cx + std::cos(angle) * r, cy + std::sin(angle) * r});
    }
    polygonPath(cr, points);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, inner * 0.42, 2 * M_PI, 0);
}

Canvas gearButton() {
    Canvas c(72, 72);
    cairo_t* cr = c.cr();
    bevelButton(cr, 2, 2, 68, 68, 34, rgb(0x3E9BE3));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    gearPath(cr, 36, 34, 24, 17);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    fillVertical(cr, 10, 58, rgb(0xFFFFFF), rgb(0xD5DCE6));
    cairo_new_path(cr);
    return c;
}

}  // namespace

void addOptions(PackWriter& game) {
    game.addImage("gui/options/window", window());
    game.addImage("gui/options/button", rowButton(rgb(0x3E9BE3)));
    game.addImage("gui/options/button_yes", rowButton(rgb(0x4DB548)));
    game.addImage("gui/options/button_no", rowButton(rgb(0xD8453A)));
    game.addImage("gui/options/gear", gearButton());
    game.addImage("gui/away/window", awayWindow());
    game.addImage("gui/away/bar_back", awayBarBack());
    game.addImage("gui/away/bar_front", awayBarFront());
    game.addImage("gui/away/ok", rowButton(rgb(0x4DB548), 240));
}

}  // namespace assetgen
