#pragma once

#include <array>

// One place on the right of the field where an enemy stands.
class EnemyPositions {
public:
    double x = 0;
    double y = 0;
    bool isBusy = false;
};

// The slots, in the order the spawner fills them.
inline constexpr std::array<EnemyPositions, 3> kEnemySlots{{
    {1080, 240},
    {800, 120},
    {810, 330},
}};
