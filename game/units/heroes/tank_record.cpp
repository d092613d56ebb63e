/*
 * Forwards each read and change of a tank's health to the battle's model by slot, so no second
 * copy of the health can drift from the model's.
 */
#include "units/heroes/tank_record.hpp"

#include "battle/battle.hpp"
#include "model/game_model.hpp"

TankRecord::TankRecord(Battle& game, std::size_t slot) : game_(&game), slot_(slot) { init(); }

const TankData& TankRecord::record() const { return game_->battleModel().tank(slot_); }

void TankRecord::init() { game_->battleModel().enterBattle(slot_); }

void TankRecord::hurt(Amount amount) { game_->battleModel().hurtTank(slot_, amount); }

void TankRecord::heal(double share, double dt) { game_->battleModel().healTank(slot_, share, dt); }
