#include "qa/game_run.hpp"

#include <vector>

#include "engine/platform/engine.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "shell/main_app.hpp"

namespace qa {

GameRun::GameRun(const Settings& settings) {
    if (settings.headless) {
        headless_ = std::make_unique<engine::HeadlessPlatform>(settings.windowWidth, settings.windowHeight);
        engine_ = std::make_unique<engine::Engine>(*headless_);
        // Nobody sees a headless frame: `shot` renders its picture off-screen when asked.
        engine_->setDrawsFrames(false);
    } else {
        engine::SdlPlatform::Options options;
        options.width = settings.windowWidth;
        options.height = settings.windowHeight;
        options.fullscreen = settings.fullscreen;
        options.remembered = settings.remembered;
        window_ = std::make_unique<engine::SdlPlatform>(options);
        engine_ = std::make_unique<engine::Engine>(*window_);
    }
    Main::main(*engine_, settings.storePath);
}

GameRun::~GameRun() {
    Main::shutdown();
    engine_.reset();
}

void GameRun::resize(int width, int height) {
    if (headless_) headless_->setWindowSize(width, height);
    // A scripted window takes no events from the desktop, so the new size is read back here; the window
    // manager may have settled on another.
    if (window_) {
        window_->setWindowSize(width, height);
        window_->refreshWindowSize();
    }
    engine_->windowResized(engine_->windowWidth(), engine_->windowHeight());
}

bool GameRun::screenshot(const std::string& path) {
    if (headless_) return headless_->screenshot(*engine_, path);
    // A window's frame is gone once presented: draw it again, keeping a copy this once.
    window_->sdlRenderer().setKeepPixels(true);
    engine_->draw();
    window_->sdlRenderer().setKeepPixels(false);
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    return window_->renderer().readPixels(rgba, width, height) && window_->savePng(path, width, height, rgba);
}

nlohmann::ordered_json GameRun::takeSoundStarts() {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    if (!headless_) return sounds;
    for (const auto& start : headless_->audioDevice().newStarts()) {
        sounds.push_back({{"path", start.path}, {"volume", start.volume}, {"loop", start.loop}});
    }
    return sounds;
}

}  // namespace qa
