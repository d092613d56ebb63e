#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/display/bitmap_font.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class Engine;

// A loaded pack: images (packed into atlas pages), bitmap fonts and sounds, looked up by path without
// extension. Asking for a path the pack lacks is a build fault: the game stops with one message naming the
// pack and the path, and a non-zero exit.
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
    bool hasSound(std::string_view path) const;
    std::uint64_t totalBytes() const { return totalBytes_; }

private:
    friend class AssetLoader;
    std::string name_;
    std::uint64_t totalBytes_ = 0;
    std::map<std::string, std::unique_ptr<Texture>, std::less<>> images_;
    std::map<std::string, std::unique_ptr<BitmapFont>, std::less<>> fonts_;
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    std::vector<TextureHandle> pages_;
    class Renderer* renderer_ = nullptr;
};

// Loads `<root>/<name>/manifest.json` on a worker thread (reading and decoding files); progress (bytes loaded
// so far over the total) and completion arrive on the main thread between frames. A manifest that does not
// parse, or a file that is missing or does not decode, stops the game with a message naming pack and path.
class AssetLoader {
public:
    struct Callbacks {
        std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
        std::function<void(std::unique_ptr<AssetPack>)> onComplete;
    };

    // Starts an asynchronous load. The returned handle keeps it alive; dropping it abandons the load.
    static std::unique_ptr<AssetLoader> start(Engine& engine, std::string root, std::string name, Callbacks callbacks);
    // Loads at once on the calling (main) thread: tests and tools.
    static std::unique_ptr<AssetPack> loadNow(Engine& engine, const std::string& root, const std::string& name);

    // Scripted runs: results are delivered at frame boundaries in a fixed order, independent of thread timing.
    static void setDeterministic(bool deterministic);

    virtual ~AssetLoader() = default;
};

// Where the packs are: the folder beside the executable if it holds them, else the build's asset folder.
std::string findAssetRoot(const std::string& buildAssetDir);

}  // namespace engine
