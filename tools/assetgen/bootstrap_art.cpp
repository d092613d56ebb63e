#include "generators.hpp"
#include "pack_writer.hpp"
#include "text.hpp"
#include "ui_parts.hpp"

namespace assetgen {

// The loading screen shows these over black before the game pack is in.
void addBootstrap(PackWriter& bootstrap) {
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
        roundedRect(cr, 8, 3, 488, 10, 5);
        setColor(cr, {1, 1, 1}, 0.4);
        cairo_fill(cr);
    }
    bootstrap.addImage("bar_front", front);
    bootstrap.addImage("hero_1", drawHeroTank(1));
}

}  // namespace assetgen
