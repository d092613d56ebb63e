#pragma once

#include <vector>

#include "units/unit.hpp"

class Battle;
class EnemyPositions;

// An enemy tank or a boss, made once per battle screen by the spawner and reused.
class Enemy : public Unit {
public:
    SB_COMPONENT_NAME(Enemy)
    // Its gun entities, in order (children of the enemy's entity; the spawner's factory owns them).
    explicit Enemy(std::vector<engine::Entity*> weapons);

    std::vector<engine::Entity*> weapons;
    Amount startHealth = 0;
    Amount health = 0;
    EnemyPositions* positions = nullptr;
    bool isBoss = false;
    Unit* goal = nullptr;
    engine::Entity* entityGoal = nullptr;
    Battle* game = nullptr;

    // Before every appearance: health, base damage for every gun, the screen and the slot (none for a boss).
    Enemy& init(Amount health, Amount baseDamage, Battle& game, EnemyPositions* slot);

    void setDamage(Amount amount, bool isCritical) override;
    bool fire(Amount damage) override;
    void onUpdate(double dt) override;
};
