#pragma once

#include <functional>
#include <memory>

#include "model/game_model.hpp"
#include "tutorial/tutorial_events.hpp"

namespace engine {
class AdService;
class AssetPack;
class Director;
class Settings;
class Engine;
class Storage;
}  // namespace engine

// What one run of the game shares with its screens and their pieces, handed down by reference from Main: the
// engine, the scene stack, the model, the `game` pack, the tutorial's events and the sound switch. Two runs
// share none of it.
class Session {
public:
    Session(engine::Engine& runEngine, engine::Director& sceneStack, TutorialEvents& tutorialEvents,
            engine::Settings& playerSettings, const std::function<std::unique_ptr<engine::Storage>()>& openAside,
            engine::Storage& store, engine::AdService* ads);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Engine& engine;
    engine::Director& director;
    GameModel model;
    TutorialEvents& events;
    // The player's settings beside the saved game (the sound switch).
    engine::Settings& settings;
    // Where a loaded save code puts the game it replaces (may be empty: a store for the run then).
    const std::function<std::unique_ptr<engine::Storage>()>& openAsideStore;
    // Sound on (master volume up); true at every start, never saved.
    bool isOnSound = true;

    // The `game` pack; a fault of the build to ask before the loading screen has it.
    const engine::AssetPack& pack() const;
    bool hasPack() const { return pack_ != nullptr; }
    void setPack(std::unique_ptr<engine::AssetPack> gamePack);
    // A pack the caller keeps (the tests share one between runs).
    void lendPack(const engine::AssetPack& gamePack);

private:
    std::unique_ptr<engine::AssetPack> ownPack_;
    const engine::AssetPack* pack_ = nullptr;
};
