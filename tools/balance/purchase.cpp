/*
 * Decides the next hangar purchase from the strategy and the game state alone, keeping nothing
 * between calls. nextPurchase first looks for a locked tank the money covers, then lists the rows
 * that can still rise and lets the policy choose among them. An upgrade comes back with its price
 * whether or not it can be paid, so the caller has to compare that with the money.
 */
#include "purchase.hpp"

#include <algorithm>
#include <vector>

#include "data/game_data.hpp"

namespace balance {
namespace {

struct Row {
    int level;
    Amount price;
};

Row rowOf(const TankData& tank, Stat stat) {
    switch (stat) {
        case Stat::damage:
            return {tank.lvlDamage, tank.priceUpDamage};
        case Stat::crit:
            return {tank.lvlCrit, tank.priceUpCrit};
        case Stat::health:
            return {tank.lvlHealth, tank.priceUpHealth};
    }
    return {};
}

struct Candidate {
    Purchase purchase;
    int level;
};

// Every row of an open tank still below the cap, in the hangar's order.
std::vector<Candidate> openRows(const GameData& data) {
    std::vector<Candidate> rows;
    for (std::size_t i = 0; i < data.tanks.size(); ++i) {
        const TankData& tank = data.tanks[i];
        if (!tank.isOpen) continue;
        for (const Stat stat : kStats) {
            const Row row = rowOf(tank, stat);
            // A row at the cap has nothing left to sell: with a cap of 50, level 49 is listed and
            // level 50 is not.
            if (row.level < data.maxHeroLevel) {
                rows.push_back({{Purchase::Kind::upgrade, static_cast<int>(i), stat, row.price}, row.level});
            }
        }
    }
    return rows;
}

std::optional<Purchase> cheapestOf(const std::vector<Candidate>& rows) {
    // min_element keeps the first of equal prices, so a tie goes to the lower tank and then to the
    // earlier stat in kStats, the order openRows lists them in.
    const auto found = std::min_element(rows.begin(), rows.end(), [](const Candidate& a, const Candidate& b) {
        return a.purchase.price < b.purchase.price;
    });
    if (found == rows.end()) return std::nullopt;
    return found->purchase;
}

std::vector<Candidate> rowsOf(const std::vector<Candidate>& rows, Stat stat) {
    std::vector<Candidate> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out),
                 [stat](const Candidate& row) { return row.purchase.stat == stat; });
    return out;
}

std::optional<Purchase> wantedUpgrade(UpgradePolicy policy, const std::vector<Candidate>& rows) {
    switch (policy) {
        case UpgradePolicy::none:
            return std::nullopt;
        case UpgradePolicy::cheapest:
            return cheapestOf(rows);
        case UpgradePolicy::balanced: {
            // The lowest level first, the cheaper of equal levels.
            const auto found =
                std::min_element(rows.begin(), rows.end(), [](const Candidate& a, const Candidate& b) {
                    // Level 2 at 900 coins comes before level 3 at 50; the price only matters
                    // between rows of the same level.
                    return a.level != b.level ? a.level < b.level : a.purchase.price < b.purchase.price;
                });
            if (found == rows.end()) return std::nullopt;
            return found->purchase;
        }
        case UpgradePolicy::damageFirst:
        case UpgradePolicy::critFirst:
        case UpgradePolicy::healthFirst: {
            const Stat first = policy == UpgradePolicy::damageFirst ? Stat::damage
                               : policy == UpgradePolicy::critFirst ? Stat::crit
                                                                    : Stat::health;
            // Other stats get their turn only when each open tank's preferred row is at the cap. A
            // preferred row that is merely too expensive is still returned and saved for.
            if (auto preferred = cheapestOf(rowsOf(rows, first))) return preferred;
            return cheapestOf(rows);
        }
        // Unlike the "first" policies, these want nothing once their stat is capped, even with
        // other rows for sale.
        case UpgradePolicy::damageOnly:
            return cheapestOf(rowsOf(rows, Stat::damage));
        case UpgradePolicy::critOnly:
            return cheapestOf(rowsOf(rows, Stat::crit));
        case UpgradePolicy::healthOnly:
            return cheapestOf(rowsOf(rows, Stat::health));
    }
    return std::nullopt;
}

}  // namespace

std::optional<Purchase> nextPurchase(const Strategy& strategy, const GameData& data) {
    if (strategy.tanks) {
        // Tank 2 before tank 3, as their prices rise.
        for (std::size_t i = 1; i < data.tanks.size() && i <= data.priceTanks.size(); ++i) {
            // The first tank has no price, hence the shift: with three tanks and two prices, i = 1
            // and 2 read prices 0 and 1.
            const Amount price = data.priceTanks[i - 1];
            // A tank the money does not cover is passed over rather than saved for, so upgrades go
            // on meanwhile.
            if (!data.tanks[i].isOpen && data.money >= price) {
                // The stat means nothing for a tank but must stay Stat::damage: Player::check
                // compares it with the tank rows of everyRow, which use the same value.
                return Purchase{Purchase::Kind::tank, static_cast<int>(i), Stat::damage, price};
            }
        }
    }
    return wantedUpgrade(strategy.upgrade, openRows(data));
}

}  // namespace balance
