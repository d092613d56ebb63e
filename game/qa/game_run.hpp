#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/sdl/window_placement.hpp"

namespace engine {
class Engine;
class HeadlessPlatform;
class SdlPlatform;
}  // namespace engine

namespace qa {

// One run of the game on a platform and engine of its own, from the first step of start-up. Destroying it
// ends the run as the platform ends it: the game is taken down and nothing is written.
class GameRun {
public:
    struct Settings {
        bool headless = true;
        int windowWidth = 1136;
        int windowHeight = 640;
        bool fullscreen = false;
        // Where a played window was left last time (a window only).
        std::optional<engine::WindowPlacement> remembered;
        std::string storePath = ":memory:";
    };

    explicit GameRun(const Settings& settings);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::Engine& engine() { return *engine_; }
    // The window (or the pretended one) becomes width x height and the resize signal fires.
    void resize(int width, int height);
    // The current frame, bars included, as a PNG of the window's size.
    bool screenshot(const std::string& path);
    // Every sound started since the previous call: [{"path", "volume", "loop"}]. A window keeps no record.
    nlohmann::ordered_json takeSoundStarts();

    engine::SdlPlatform* window() { return window_.get(); }

private:
    std::unique_ptr<engine::HeadlessPlatform> headless_;
    std::unique_ptr<engine::SdlPlatform> window_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace qa
