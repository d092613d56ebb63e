#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/draw_stats.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/storage.hpp"

namespace engine {
class Engine;
}

namespace qa {

// What one run of the game needs of the backend it runs on (a desktop window, headless, a browser tab); the
// entry makes one for each run, so a restart gets a new one.
class RunBackend {
public:
    virtual ~RunBackend() = default;

    virtual engine::Platform& platform() = 0;
    // Whether the engine draws every frame; a run that nobody sees renders only its screenshots.
    virtual bool drawsFrames() const { return true; }
    // Where the asset packs are.
    virtual std::string assetRoot() const = 0;
    // The art set the command line asks for: 1 or 2, or 0 to choose by the window.
    virtual int artScale() const { return 0; }
    // The run's saved-game store.
    virtual std::unique_ptr<engine::Storage> openStore() = 0;
    // Where a loaded save code puts the game it replaces: a second file or key beside the saved game's.
    virtual std::unique_ptr<engine::Storage> openAsideStore();
    // The player's settings beside the saved game (the sound switch).
    virtual std::unique_ptr<engine::Settings> openSettings();
    // The window (or the pretended one) becomes width x height, or what the platform settles on.
    virtual void resize(int width, int height) = 0;
    // `shot FILE`: the current frame, bars included, at the window's size; false when it cannot be written.
    virtual bool shot(engine::Engine& engine, const std::string& file) = 0;
    // Every sound started since the previous call: [{"path", "volume", "loop"}]; empty where none is recorded.
    virtual nlohmann::ordered_json takeSoundStarts();
    // What the last frame drawn cost; where frames are drawn only for shots, the last shot.
    virtual engine::DrawStats lastDraw(const engine::Engine& engine) const;

    // The run's sound mixed so far, interleaved stereo, where it is mixed into memory (headless with --mix).
    struct Mix {
        std::span<const float> samples;
        int sampleRate;
    };
    virtual std::optional<Mix> mixedSound() const { return std::nullopt; }
    // The most copies of one sound heard at once since the previous call, where the sound is mixed.
    virtual int takeMostCopies() { return 0; }
};

using RunBackendFactory = std::function<std::unique_ptr<RunBackend>()>;

}  // namespace qa
