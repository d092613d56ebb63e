#pragma once

#include <cstddef>
#include <memory>

#include "data/tank_data.hpp"
#include "engine/core/entity.hpp"

class Battle;

class HeroesFactory {
public:
    // The hero entity of the tank in this slot (0 to 2): shadow with tank and gear, its gun, and its health
    // bar. The caller adds it to the battle layer and to the screen's heroes.
    static std::unique_ptr<engine::Entity> makeHero(std::size_t slot, Battle& game);
};
