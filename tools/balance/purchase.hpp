#pragma once

#include <optional>

#include "strategy.hpp"
#include "tools/amount.hpp"

class GameData;

namespace balance {

// One press in the hangar: a locked tank's buy button or one row of an open tank's upgrade panel.
struct Purchase {
    enum class Kind { tank, upgrade };
    Kind kind = Kind::upgrade;
    // The tank's index in the game state (0 to 2).
    int tank = 0;
    // The row, for an upgrade.
    Stat stat = Stat::damage;
    Amount price = 0;
};

// What the strategy buys next, as the hangar shows it: a locked tank the money covers (if it buys tanks),
// else the upgrade its policy wants, affordable or not (a player saves for it). None once nothing is left.
std::optional<Purchase> nextPurchase(const Strategy& strategy, const GameData& data);

}  // namespace balance
