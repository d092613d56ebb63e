#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/platform/ads/counting_ad_service.hpp"
#include "engine/storage/settings.hpp"
#include "engine/storage/storage.hpp"
#include "shell/save_on_leave.hpp"
#include "shell/session.hpp"

class AwayPlay;

namespace engine {
class Engine;
}

// The game's entry: brings the game up on a running engine, fits the stage into the window, and takes it all
// down again when destroyed, so that a run can start afresh in the same process. One exists per run.
class Main {
public:
    // Takes the run's store and starts loading the bootstrap pack of the art set `artScale` (1 or 2; 0 chooses
    // by the window) from under `assetRoot`; nothing is shown until it has loaded.
    Main(engine::Engine& engine, std::unique_ptr<engine::Storage> runStore, std::string assetRoot,
         int artScale = 0);
    // Only the stage over `runStore` and `adService`, which the caller keeps: the container with its backdrop on
    // the engine's root, the game state and the scene stack, up to the first screen. The game tests build theirs
    // with it.
    Main(engine::Engine& engine, engine::Storage& runStore, engine::AdService* adService);
    // Destroys the whole game, screens first. Nothing is written to the store.
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    void onSuccess(std::unique_ptr<engine::AssetPack> loadedBootstrapPack);
    // The letterbox: the stage scaled uniformly into the window, never beyond the art set's own resolution,
    // centred, clipped.
    void onResize();

    engine::Engine& engine() const { return engine_; }

    // The art set of the run, kept for the whole run: 1 (the standard set) or 2 (HD).
    const int artScale = 1;
    // Where the art set's packs are read from.
    const std::string assetRoot;
    // The root container: the black stage backdrop, the scene stack, and below it the current screen.
    std::unique_ptr<engine::Entity> container;
    // What the run owns.
    std::unique_ptr<engine::Storage> store;
    std::unique_ptr<engine::AssetPack> bootstrapPack;
    // The player's settings beside the saved game; they last the run unless the backend gives others before
    // the bootstrap pack has loaded.
    std::unique_ptr<engine::Settings> settings = std::make_unique<engine::MemorySettings>();
    // Where a loaded save code puts the game it replaces; opened when a code is loaded.
    std::function<std::unique_ptr<engine::Storage>()> openAsideStore;
    // No advertisements are shown; requests are counted for the QA harness.
    std::unique_ptr<engine::CountingAdService> ads;
    // The battle played while away, on the container once the stage is built.
    AwayPlay* awayPlay = nullptr;
    // The tutorial's events, which the harness may count from the run's start.
    TutorialEvents events;
    // What the screens are handed: made with the stage, after the bootstrap pack has loaded.
    std::unique_ptr<Session> session;

private:
    void buildStage(engine::Storage& runStore, engine::AdService* adService);

    engine::Engine& engine_;
    std::unique_ptr<engine::AssetLoader> bootstrapLoader_;
    engine::Connection resized_;
    SaveOnLeave saveOnLeave_{engine_, session};
};
