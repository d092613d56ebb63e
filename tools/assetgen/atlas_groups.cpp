#include "atlas_groups.hpp"

namespace assetgen {
namespace {

struct GroupRule {
    std::string_view prefix;  // of the image path; the first rule that matches wins
    std::string_view group;
};

// The game pack. A battle frame draws, bottom to top: the background, scraps, enemies with their guns and
// flashes, the boss bar, rockets and explosions, sparks, floating texts, the rank badge, the area caption, the
// player tanks with their skills' effects, and the main panel. The backgrounds are opaque and drawn with
// blending off, a batch of their own anyway; everything else a battle draws all the time shares one page, the
// rockets' explosions included (a barrage interleaves the two). The boss's big explosion fills a page of its
// own. The repair and the field share one: they are drawn over the tanks after the rest of the battle, and
// on two pages a tank with both breaks the batch of the others'.
constexpr GroupRule kGameGroups[] = {
    {"backs/", "backs"},
    {"main_screen/", "title"},
    {"gui/angar/", "hangar"},
    // The hangar's gear, which opens the options window, is drawn whenever the hangar is.
    {"gui/options/gear", "hangar"},
    // The options window shows over the title and the hangar.
    {"gui/options/", "options"},
    // So does the window after time away, and its progress bar, seldom and alone over the battle.
    {"gui/away/", "options"},
    {"ranks/rank_", "battle"},
    {"ranks/gui_tanks_rank", "battle"},
    {"ranks/", "ranks"},
    {"tutorials/", "tutorial"},
    {"effects/big_explosion/", "big_explosion"},
    {"effects/forse_field/", "skills"},
    {"effects/repair/", "skills"},
    {"", "battle"},
};

}  // namespace

std::string atlasGroup(std::string_view pack, std::string_view path) {
    if (pack != "game") return std::string(pack);
    for (const GroupRule& rule : kGameGroups)
        if (path.starts_with(rule.prefix)) return std::string(rule.group);
    return "battle";
}

}  // namespace assetgen
