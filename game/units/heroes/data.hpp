#pragma once

#include "data/tank_data.hpp"
#include "engine/core/component.hpp"

// A tank's record in battle: the same TankData the game state holds, not a copy.
class Data : public engine::ComponentKindOf<Data> {
public:
    SB_COMPONENT_NAME(Data)
    // Sets the record's currentHealth to its health: a tank enters every battle screen at full health.
    explicit Data(TankData& data);

    TankData* data;
    // Additive bonuses; nothing in the game changes them.
    double damage = 0;
    double crit = 0;

    void init() { data->currentHealth = data->health; }
    void hurt(double amount) { data->currentHealth -= amount; }
    double getSumHealth() const { return data->health; }
    double getCurrentHealth() const { return data->currentHealth; }
    double getDamage() const { return damage + data->damage; }
    double getCrit() const { return crit + data->crit; }
};
