#include "effects/effects_factory.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/fatal.hpp"

namespace {

struct Animation {
    std::string_view name;
    std::string_view prefix;
    int frames;
};

constexpr Animation kAnimations[] = {
    {"machineGun", "effects/machine_gun/MG_", 3},
    {"gun", "effects/gun/gun_", 25},
    {"repairSkill", "effects/repair/repair_", 30},
    {"fieldSkill", "effects/forse_field/forse_field_", 41},
    {"explosion", "effects/explosion/expl_", 19},
    {"gear", "effects/gear/gear_", 20},
    {"click", "effects/click/click_", 4},
    {"finger", "tutorials/finger/finger_", 20},
    {"big_explosion", "effects/big_explosion/explosion_", 19},
};

}  // namespace

// Frames are looked up in the pack at each request rather than cached, so that a restart that loads the pack
// anew can never leave the library pointing into the old one; movies are only made while pools are filled.
std::unique_ptr<engine::MovieSprite> EffectsFactory::createEffect(const engine::AssetPack& pack,
                                                                  std::string_view name) {
    for (const Animation& animation : kAnimations) {
        if (animation.name == name)
            return std::make_unique<engine::MovieSprite>(std::string(name),
                                                         makeFlipbook(pack, animation.prefix, animation.frames));
    }
    engine::fatal("no animation named \"" + std::string(name) + "\"");
}

std::vector<const engine::Texture*> EffectsFactory::makeFlipbook(const engine::AssetPack& pack,
                                                                 std::string_view prefix, int frameCount) {
    std::vector<const engine::Texture*> frames;
    frames.reserve(static_cast<std::size_t>(frameCount));
    std::string path(prefix);
    for (int i = 1; i <= frameCount; ++i) {
        path.resize(prefix.size());
        path += std::to_string(i);
        frames.push_back(&pack.image(path));
    }
    return frames;
}
