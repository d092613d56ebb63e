#pragma once

#include <functional>
#include <memory>

#include "model/game_model.hpp"

namespace engine {
class AssetPack;
class Settings;
class Storage;
class Director;
class Engine;
class AdService;
}  // namespace engine

// The global holder every part of the game reads.
struct G {
    static constexpr int width = 1136;
    static constexpr int height = 640;

    // The game's model over the run's record, made by init.
    static inline std::unique_ptr<GameModel> model;
    // The scene stack, made at start-up (owned by Main's container).
    static inline engine::Director* director = nullptr;
    // The `game` pack, set when it has loaded (owned by Main).
    static inline engine::AssetPack* pack = nullptr;
    // Sound on (master volume up); one value per run, never saved.
    static inline bool isOnSound = true;

    // The platform's interstitial advertisement service.
    static inline engine::AdService* ads = nullptr;
    // The player's settings beside the saved game (owned by Main).
    static inline engine::Settings* settings = nullptr;
    // Opens where a loaded save code puts the game it replaces.
    static inline std::function<std::unique_ptr<engine::Storage>()> openAsideStore;

    // Creates the model over the run's store, loading the saved game if there is one.
    static void init(engine::Storage& store, engine::AdService* adService);
    // Back to the values of a process that has not started the game yet: nothing made, sound on.
    static void reset();
};
