/*
 * Finds the tank's record through the screen by slot and starts it at full health.
 */
#include "units/heroes/data.hpp"

#include "screens/game_screen.hpp"

Data::Data(GameScreen& game, std::size_t slot) : game_(&game), slot_(slot) {
    init();
}

TankData& Data::record() const { return game_->tankRecord(slot_); }

void Data::init() {
    TankData& tank = record();
    tank.currentHealth = tank.health;
}
