#pragma once

#include <cstddef>

#include "data/tank_data.hpp"
#include "engine/core/component.hpp"

class Battle;

// A hero's tank in battle: its slot, through which it asks its battle's model for the record and for every
// change of its health.
class TankRecord : public engine::ComponentKindOf<TankRecord> {
public:
    SB_COMPONENT_NAME(TankRecord)
    // A tank enters every battle screen at full health.
    TankRecord(Battle& game, std::size_t slot);

    const TankData& record() const;

    void init();
    void hurt(Amount amount);
    void heal(double share, double dt);
    Amount getSumHealth() const { return record().health; }
    Amount getCurrentHealth() const { return record().currentHealth; }
    std::size_t slot() const { return slot_; }

private:
    Battle* game_;
    std::size_t slot_;
};
