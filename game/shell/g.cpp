/*
 * Creates the shared game state over a store and resets the globals.
 */
#include "shell/g.hpp"

void G::init(engine::Storage& store) { gameData = std::make_unique<GameData>(store); }

void G::reset() {
    gameData.reset();
    director = nullptr;
    pack = nullptr;
    isOnSound = true;
    ads = nullptr;
}
