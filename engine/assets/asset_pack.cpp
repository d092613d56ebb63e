/*
 * Answers lookups by path in a loaded pack and counts the holds on its atlas pages. hold() turns
 * group names into page indexes and raises each page's count; the PageHold it returns takes those
 * indexes back to letGo() when it is reset, assigned over or destroyed. Pixels are asked for again
 * when a count leaves zero and released when it returns there, so every raise needs exactly one
 * matching drop.
 */
#include "engine/assets/asset_pack.hpp"

#include "engine/core/fatal.hpp"
#include "engine/platform/renderer.hpp"

namespace engine {
namespace {

template <class Map>
auto& lookup(const Map& map, std::string_view path, const std::string& pack, const char* kind) {
    const auto found = map.find(path);
    if (found == map.end()) fatal("pack '" + pack + "' has no " + kind + " '" + std::string(path) + "'");
    return *found->second;
}

}  // namespace

PageHold::PageHold(PageHold&& other) noexcept : pack_(other.pack_), pages_(std::move(other.pages_)) {
    other.pack_ = nullptr;
    other.pages_.clear();
}

PageHold& PageHold::operator=(PageHold&& other) noexcept {
    if (this != &other) {
        // What this hold had goes first, while the other's counts still stand: a page in both
        // drops from 2 to 1, so it is not released in between.
        reset();
        pack_ = other.pack_;
        pages_ = std::move(other.pages_);
        other.pack_ = nullptr;
        other.pages_.clear();
    }
    return *this;
}

void PageHold::reset() {
    if (pack_) pack_->letGo(pages_);
    pack_ = nullptr;
    pages_.clear();
}

PageHold AssetPack::hold(std::initializer_list<std::string_view> groups) const {
    std::vector<std::size_t> held;
    for (const std::string_view group : groups) {
        const std::size_t before = held.size();
        for (std::size_t page = 0; page < groups_.size(); ++page)
            if (groups_[page] == group) held.push_back(page);
        if (held.size() == before) fatal("pack '" + name_ + "' has no pages '" + std::string(group) + "'");
    }
    // No count changes until every group has been found. A group named twice puts its pages in the
    // list twice, so they count 2 here and drop by 2 in letGo().
    for (const std::size_t page : held)
        if (holds_[page]++ == 0 && !renderer_->restoreTexture(pages_[page]))
            fatal("pack '" + name_ + "': cannot have the pages '" + groups_[page] + "' again");
    return PageHold(*this, std::move(held));
}

void AssetPack::letGo(const std::vector<std::size_t>& pages) const {
    for (const std::size_t page : pages)
        if (--holds_[page] == 0) renderer_->releaseTexture(pages_[page]);
}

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
