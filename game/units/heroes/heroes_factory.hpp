#pragma once

#include <memory>

#include "data/tank_data.hpp"
#include "engine/core/entity.hpp"

class GameScreen;

class HeroesFactory {
public:
    // The hero entity of one tank: shadow with tank and gear, its gun, and its health bar. The caller adds it
    // to the battle layer and to the screen's heroes.
    static std::unique_ptr<engine::Entity> makeHero(TankData& data, GameScreen& game);
};
