#pragma once

#include <cstddef>

#include "data/tank_data.hpp"
#include "engine/core/component.hpp"

class GameScreen;

// A hero's tank record in battle. It holds the tank's slot and asks its battle screen for the record each
// time: the game state's own record (battle damage is written straight into it), until a promotion hands the
// outgoing screen a copy of its own.
class TankRecord : public engine::ComponentKindOf<TankRecord> {
public:
    SB_COMPONENT_NAME(TankRecord)
    // Sets the record's currentHealth to its health: a tank enters every battle screen at full health.
    TankRecord(GameScreen& game, std::size_t slot);

    TankData& record() const;

    void init();
    void hurt(double amount) { record().currentHealth -= amount; }
    double getSumHealth() const { return record().health; }
    double getCurrentHealth() const { return record().currentHealth; }
    double getDamage() const { return record().damage; }
    double getCrit() const { return record().crit; }

private:
    GameScreen* game_;
    std::size_t slot_;
};
