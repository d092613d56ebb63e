/*
 * Answers path lookups in a loaded pack and hands its atlas pages back to the renderer on
 * destruction. Image, font and sound lookups share one template, which returns a reference to an
 * object the pack owns or ends in fatal.
 */
#include "engine/assets/asset_pack.hpp"

#include "engine/core/fatal.hpp"
#include "engine/platform/renderer.hpp"

namespace engine {
namespace {

template <class Map>
auto& lookup(const Map& map, std::string_view path, const std::string& pack, const char* kind) {
    // The maps compare with std::less<>, so a string_view is searched for without building a
    // std::string.
    const auto found = map.find(path);
    if (found == map.end()) fatal("pack '" + pack + "' has no " + kind + " '" + std::string(path) + "'");
    return *found->second;
}

}  // namespace

AssetPack::~AssetPack() {
    if (!renderer_) return;
    for (TextureHandle page : pages_) renderer_->destroyTexture(page);
}

const Texture& AssetPack::image(std::string_view path) const { return lookup(images_, path, name_, "image"); }

const BitmapFont& AssetPack::font(std::string_view path) const { return lookup(fonts_, path, name_, "font"); }

Sound& AssetPack::sound(std::string_view path) const { return lookup(sounds_, path, name_, "sound"); }

bool AssetPack::hasImage(std::string_view path) const { return images_.contains(path); }

bool AssetPack::hasFont(std::string_view path) const { return fonts_.contains(path); }

bool AssetPack::hasSound(std::string_view path) const { return sounds_.contains(path); }

}  // namespace engine
