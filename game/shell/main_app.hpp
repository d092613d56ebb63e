#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/platform/ads/counting_ad_service.hpp"
#include "engine/storage/storage.hpp"

namespace engine {
class Engine;
}

// The game's entry: brings the game up on a running engine, fits the stage into the window, and takes it all
// down again so that a run can start afresh in the same process.
class Main {
public:
    // The root container: the black stage backdrop, the scene stack, and below it the current screen.
    static inline std::unique_ptr<engine::Entity> container;

    // What the run owns; G holds plain pointers to them.
    static inline std::unique_ptr<engine::Storage> store;
    static inline std::unique_ptr<engine::AssetPack> bootstrapPack;
    // The `game` pack, handed over by the loading screen when it has loaded.
    static inline std::unique_ptr<engine::AssetPack> gamePack;
    // The desktop shows no advertisements; requests are counted for the QA harness.
    static inline std::unique_ptr<engine::CountingAdService> ads;

    // Opens the store at `storePath` (":memory:" for one that lasts the run) and starts loading the
    // bootstrap pack; nothing is shown until it has loaded.
    static void main(engine::Engine& engine, const std::string& storePath);
    static void onSuccess(std::unique_ptr<engine::AssetPack> loadedBootstrapPack);
    // The letterbox: the stage scaled uniformly into the window, never enlarged, centred, clipped.
    static void onResize();

    // The container with its backdrop on the engine's root, the game state over `runStore`, and the scene
    // stack: everything up to the first screen. The game tests build their stage with it too.
    static void buildStage(engine::Engine& engine, engine::Storage& runStore);
    // Destroys the whole game, screens first, and resets G. Nothing is written to the store.
    static void shutdown();

private:
    static inline engine::Engine* engine_ = nullptr;
    static inline std::unique_ptr<engine::AssetLoader> bootstrapLoader_;
    static inline engine::Connection resized_;
};
