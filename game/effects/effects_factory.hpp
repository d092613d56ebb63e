#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/movie_sprite.hpp"
#include "engine/display/texture.hpp"

namespace engine {
class AssetPack;
}

// The library of named frame animations: muzzle flashes, explosions, skill effects, the repair gear, the tap
// spark and the tutorial's finger.
class EffectsFactory {
public:
    // A new movie of the named animation, at its first frame. A name outside the library is a build fault.
    static std::unique_ptr<engine::MovieSprite> createEffect(const engine::AssetPack& pack, std::string_view name);
    // The images prefix + 1 to prefix + frameCount of the game pack, in order.
    static std::vector<const engine::Texture*> makeFlipbook(const engine::AssetPack& pack, std::string_view prefix,
                                                            int frameCount);
};
