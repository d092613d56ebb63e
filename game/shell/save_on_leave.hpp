#pragma once

#include <memory>

#include "engine/core/signal.hpp"

namespace engine {
class Engine;
}
class Session;

// Saves the game when the player leaves it: the application going to the background (focus lost, minimised,
// hidden, the page hidden) and the application being closed. A leave saves once, however many of those
// come before the player is back (a blur, then a hide, then the close). Nothing is written until the game is
// under way: until the loading screen is left the store already holds everything the run has. What is saved
// is the game state record as it stands; a battle on the screen is not part of it and starts again from its
// area's first wave.
class SaveOnLeave {
public:
    // `run` is the owner's, null until the stage is built.
    SaveOnLeave(engine::Engine& engine, const std::unique_ptr<Session>& run);

private:
    void onLeave();

    const std::unique_ptr<Session>& run_;
    engine::Connection activeChanged_;
    engine::Connection quitting_;
    bool isSavedForThisLeave_ = false;
};
