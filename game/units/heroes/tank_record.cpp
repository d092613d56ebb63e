/*
 * Fetches the record by slot on every call, so one the screen swaps later is picked up.
 */
#include "units/heroes/tank_record.hpp"

#include "screens/game_screen.hpp"

TankRecord::TankRecord(GameScreen& game, std::size_t slot) : game_(&game), slot_(slot) { init(); }

TankData& TankRecord::record() const { return game_->tankRecord(slot_); }

void TankRecord::init() {
    TankData& tank = record();
    tank.currentHealth = tank.health;
}
