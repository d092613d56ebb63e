#include <cstdint>

#include "bitmap_font.hpp"
#include "generators.hpp"

namespace assetgen {

void addFonts(PackWriter& game) {
    auto style = [](double size, std::uint32_t top, std::uint32_t bottom, double outline, double condense = 1.0) {
        TextStyle s;
        s.size = size;
        s.top = rgb(top);
        s.bottom = rgb(bottom);
        s.outlineWidth = outline;
        s.condense = condense;
        return s;
    };
    const BitmapFontRecipe fonts[] = {
        // Coin rewards float up over the battle.
        {"fonts/award_font", style(30, 0xFFF09A, 0xF2A516, 5), 1},
        // Stat values and "MAXIMUM" in the hangar.
        {"fonts/blue_font", style(28, 0xC8F1FF, 0x3A9DE8, 5), 1},
        // Prices on the money buttons: "999.9m" fits the hangar's price button at full size, longer ones shrink.
        {"fonts/coin_button", style(22, 0xFFFFFF, 0xFFE38A, 4.5), 1},
        // The amount on a critical-hit badge.
        {"fonts/crit_font", style(30, 0xFF7A5E, 0xD0142A, 5), 1},
        // Damage numbers over enemies and player tanks.
        {"fonts/damage_font", style(26, 0xFFB07A, 0xE52A1E, 4.5), 1},
        // Labels in the hangar and the rank windows; condensed so the confirmation's warning clears the
        // window's rim.
        {"fonts/gray_font", style(26, 0xF4F5F7, 0xA9B0BA, 4.5, 0.86), 1},
        // The mission and area caption.
        {"fonts/or_font_32", style(32, 0xFFD45A, 0xF0771C, 5), 1},
        // Cool-down times on the skill buttons.
        {"fonts/time_font", style(22, 0xFFFFFF, 0xD9E4F0, 4), 1},
        // Rank names and point counts; small and condensed enough that "LIEUTENANT", centred on the badge's
        // billet, clears the insignia and the billet's pointed end.
        {"fonts/white_36", style(29, 0xFFFFFF, 0xD5DCE6, 4.5, 0.8), 1},
        // The coin counter.
        {"fonts/white_font", style(28, 0xFFFFFF, 0xD5DCE6, 5), 1},
    };
    for (const BitmapFontRecipe& recipe : fonts) addBitmapFont(game, recipe);
}

}  // namespace assetgen
