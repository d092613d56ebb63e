#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animated_float.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "shell/screen.hpp"

class Session;

// The loading screen: loads the game pack behind a progress bar, then offers the play button.
class PreloaderScreen : public Screen {
public:
    SB_COMPONENT_NAME(PreloaderScreen)
    // Starts loading the game pack from `assetRoot` at once, for `run`; the screen's own pictures come from the
    // bootstrap pack.
    PreloaderScreen(Session& run, const engine::AssetPack& bootstrapPack, const std::string& assetRoot);

    void onAdded() override;
    void onProgress(std::uint64_t loaded, std::uint64_t total);
    void onLoad(std::unique_ptr<engine::AssetPack> pack);
    void onClickPlay();

    // The share of the game pack loaded, 0 to 1.
    engine::AnimatedFloat progress{0};

private:
    Session& run_;
    const engine::AssetPack& bootstrapPack_;
    engine::PageHold bootstrapPages_;
    std::unique_ptr<engine::Entity> back_;
    std::unique_ptr<engine::Entity> text_;
    std::unique_ptr<engine::Entity> bar_;
    std::unique_ptr<engine::Entity> tank_;
    std::unique_ptr<engine::Entity> playButton_;
    engine::Connection playClick_;
    // Last, so that an abandoned load stops before anything it calls back into goes.
    std::unique_ptr<engine::AssetLoader> loader_;
};
