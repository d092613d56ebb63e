#include <algorithm>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "scenery.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

namespace {

// Night over the battlefield behind the loading screen: a deep sky over dark ridges, with a glow where the
// bar stands. Few tones, so the first pack stays small.
Canvas loadingBack() {
    Canvas c(1136, 640);
    cairo_t* cr = c.cr();
    // Flat bands of colour in the cel style: a gradient would cost the first pack ten times its bytes.
    const Rgb bands[] = {rgb(0x141B33), rgb(0x1A2240), rgb(0x222A4C), rgb(0x2B3158), rgb(0x353862)};
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, 0, i * 100, 1136, i == 4 ? 540 : 100);
        setColor(cr, bands[i]);
        cairo_fill(cr);
    }
    hills(cr, 1136, 480, 26, 640, rgb(0x2A2440), 51, 0.3);
    hills(cr, 1136, 550, 18, 640, rgb(0x1B1828), 52, 0.4);
    return c;
}

}  // namespace

// The loading screen shows these before the game pack is in.
void addBootstrap(PackWriter& bootstrap) {
    bootstrap.addImage("loading_back", loadingBack());
    TextStyle s;
    s.size = 52;
    s.top = rgb(0xFFF6C8);
    s.bottom = rgb(0xF2A516);
    s.outlineWidth = 8;
    bootstrap.addImage("loading_text", textImage({"LOADING..."}, s));

    Canvas back(520, 48);
    insetSlot(back.cr(), 2, 2, 516, 44, 22, rgb(0x4A505A));
    bootstrap.addImage("bar_back", back);
    Canvas front(504, 32);
    {
        cairo_t* cr = front.cr();
        roundedRect(cr, 0.5, 0.5, 503, 31, 15.5);
        fillVertical(cr, 0, 32, rgb(0xB8F27A), rgb(0x3E9E2A));
        cairo_new_path(cr);
        // The highlight keeps to the bar's rounded ends, however little of the bar is shown.
        cairo_save(cr);
        roundedRect(cr, 0.5, 0.5, 503, 31, 15.5);
        cairo_clip(cr);
        roundedRect(cr, 12, 3, 480, 10, 5);
        setColor(cr, {1, 1, 1}, 0.4);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    bootstrap.addImage("bar_front", front);
    bootstrap.addImage("hero_1", drawHeroTank(1));
}

Canvas drawFavicon() {
    constexpr int kSize = 64;
    const Canvas tank = drawHeroTank(1);
    Canvas icon(kSize, kSize);
    // The longer side sets the scale: a 128 by 80 tank gets 0.5, becoming 64 by 40 with 12 px free
    // above and below.
    const double scale = static_cast<double>(kSize) / std::max(tank.width(), tank.height());
    cairo_t* cr = icon.cr();
    cairo_translate(cr, (kSize - tank.width() * scale) / 2, (kSize - tank.height() * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, tank.surface(), 0, 0);
    cairo_paint(cr);
    return icon;
}

}  // namespace assetgen
