#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/display/bitmap_font.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class AssetPack;
class Engine;
class PackAssembler;
class Platform;
class Renderer;

// Keeps the atlas pages of some groups resident while it lives (AssetPack::hold). It must go before its pack.
class PageHold {
public:
    PageHold() = default;
    PageHold(PageHold&& other) noexcept;
    PageHold& operator=(PageHold&& other) noexcept;
    PageHold(const PageHold&) = delete;
    PageHold& operator=(const PageHold&) = delete;
    ~PageHold() { reset(); }

    void reset();

private:
    friend class AssetPack;
    PageHold(const AssetPack& pack, std::vector<std::size_t> pages) : pack_(&pack), pages_(std::move(pages)) {}
    const AssetPack* pack_ = nullptr;
    std::vector<std::size_t> pages_;
};

// A loaded pack: images (regions of the atlas pages the generator made), bitmap fonts and sounds, looked up by
// path without extension. Asking for a path the pack lacks is a build fault: the game stops with one message
// naming the pack and the path, and a non-zero exit. A pack frees its atlas pages, so it must go before the
// renderer.
class AssetPack {
public:
    explicit AssetPack(std::string name) : name_(std::move(name)) {}
    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    const std::string& name() const { return name_; }
    const Texture& image(std::string_view path) const;
    const BitmapFont& font(std::string_view path) const;
    Sound& sound(std::string_view path) const;
    bool hasImage(std::string_view path) const;
    bool hasFont(std::string_view path) const;
    bool hasSound(std::string_view path) const;
    std::uint64_t totalBytes() const { return totalBytes_; }
    // Page pixels per stage pixel: 2 for a pack drawn at twice the resolution.
    int scale() const { return scale_; }
    // Atlas pages uploaded for this pack, in the manifest's order.
    const std::vector<TextureHandle>& pages() const { return pages_; }

    // Residency. A page belongs to the group its file is named after ("pages/hangar_1.webp": "hangar"). The
    // pages of the groups held are resident: those let go have their pixels again now, decoded on this thread.
    // A page whose last hold goes is let go, where the renderer can; one never held stays as it was loaded (a
    // page let go that is drawn all the same comes back as it is drawn). Asking for a group the pack lacks is a
    // build fault, as for a path.
    PageHold hold(std::initializer_list<std::string_view> groups) const;

private:
    friend class PackAssembler;
    friend class PageHold;
    void letGo(const std::vector<std::size_t>& pages) const;
    std::string name_;
    std::uint64_t totalBytes_ = 0;
    int scale_ = 1;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> images_;
    std::map<std::string, std::unique_ptr<BitmapFont>, std::less<>> fonts_;
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    // The regions of the fonts' pages, which are no images of their own.
    std::vector<std::unique_ptr<Texture>> fontPages_;
    std::vector<TextureHandle> pages_;
    // By page: its group and how many hold it (holds change where the renderer keeps pixels, not what the pack
    // has).
    std::vector<std::string> groups_;
    mutable std::vector<int> holds_;
    Renderer* renderer_ = nullptr;
};

// Loads `<root>/<name>/manifest.json` and its files on worker threads, the atlas pages decoded side by side;
// progress (bytes of the files done so far over the total) and completion arrive on the main thread between
// frames, and each page is uploaded there as soon as it is decoded and its pixels freed. A manifest that does
// not parse, or a file that is missing or does not decode, stops the game with a message naming pack and path.
class AssetLoader {
public:
    struct Callbacks {
        std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
        std::function<void(std::unique_ptr<AssetPack>)> onComplete;
    };
    // The page groups resident once loaded (AssetPack::hold); every group when none is given. The others are
    // not decoded where the renderer can wait for their pixels, and are let go at once where it cannot, so that
    // the pack never has them all at the same time.
    using Residents = std::function<bool(std::string_view group)>;

    // What the loader needs of the engine; the Engine overloads pass the engine's own (and whether its loads
    // are deterministic).
    struct Host {
        Platform& platform;
        Audio& audio;
        // Runs a task on the main thread between frames; called from the worker.
        std::function<void(std::function<void()>)> postToMainThread;
        // Scripted runs: results are delivered at frame boundaries in a fixed order, independent of thread
        // timing. Each frame after start delivers the files up to the next sixteenth of the pack's files (at
        // least one file), and the frame after the last file completes the pack.
        bool deterministic = false;
    };

    // Starts an asynchronous load. The returned handle keeps it alive; dropping it abandons the load (it
    // waits for the file the worker is on).
    static std::unique_ptr<AssetLoader> start(Engine& engine, std::string root, std::string name,
                                              Callbacks callbacks, Residents residentAtLoad = {});
    static std::unique_ptr<AssetLoader> start(Host host, std::string root, std::string name, Callbacks callbacks,
                                              Residents residentAtLoad = {});
    // Loads at once on the calling (main) thread: tests and tools.
    static std::unique_ptr<AssetPack> loadNow(Engine& engine, const std::string& root, const std::string& name);
    static std::unique_ptr<AssetPack> loadNow(Platform& platform, Audio& audio, const std::string& root,
                                              const std::string& name);

    virtual ~AssetLoader() = default;
};

}  // namespace engine
