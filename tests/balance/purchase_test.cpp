/*
 * Checks which purchase balance::nextPurchase picks for a given policy and state of the game.
 * Every test changes the fixture's game data first and then asks through next(), which builds a
 * strategy from just the policy and the tanks switch.
 */
#include <gtest/gtest.h>

#include "data/game_data.hpp"
#include "engine/storage/memory_storage.hpp"
#include "purchase.hpp"

namespace {

using balance::Purchase;
using balance::Stat;
using balance::UpgradePolicy;

// A new game with tanks 1 and 2 open: tank 1's rows cost 10, tank 2's 150.
class NextPurchase : public ::testing::Test {
protected:
    NextPurchase() { data.tanks[1].isOpen = true; }

    // Tanks are off by default, so a test sees upgrade rows only unless it asks for tanks.
    std::optional<Purchase> next(UpgradePolicy policy, bool tanks = false) {
        balance::Strategy strategy;
        strategy.upgrade = policy;
        strategy.tanks = tanks;
        return balance::nextPurchase(strategy, data);
    }

    engine::MemoryStorage store;
    GameData data{store};
};

// Tank 1's rows now cost 10 for health, 30 for damage and 20 for crit, at levels 1, 3 and 2, so
// the policies have different rows to choose from.
TEST_F(NextPurchase, EachPolicyPicksItsRow) {
    TankData& tank1 = data.tanks[0];
    tank1.priceUpDamage = 30;
    tank1.priceUpCrit = 20;
    tank1.lvlDamage = 3;
    tank1.lvlCrit = 2;
    const struct {
        UpgradePolicy policy;
        int tank;
        Stat stat;
    } cases[] = {
        {UpgradePolicy::cheapest, 0, Stat::health},     // 10, the cheapest row
        {UpgradePolicy::balanced, 0, Stat::health},     // level 1, cheaper than tank 2's level-1 rows
        {UpgradePolicy::damageFirst, 0, Stat::damage},  // the cheaper damage row: 30 before 150
        {UpgradePolicy::critFirst, 0, Stat::crit},     {UpgradePolicy::healthOnly, 0, Stat::health},
    };
    for (const auto& c : cases) {
        const auto wanted = next(c.policy);
        ASSERT_TRUE(wanted) << balance::policyName(c.policy);
        EXPECT_EQ(wanted->kind, Purchase::Kind::upgrade);
        EXPECT_EQ(wanted->tank, c.tank) << balance::policyName(c.policy);
        EXPECT_EQ(wanted->stat, c.stat) << balance::policyName(c.policy);
    }
    EXPECT_FALSE(next(UpgradePolicy::none));
}

// With damage at the cap on all tanks, damageOnly has nothing left to buy, while damageFirst moves
// on to a row of tank 1 at 10.
TEST_F(NextPurchase, RowsAtTheCapAreNotForSale) {
    for (TankData& tank : data.tanks) tank.lvlDamage = data.maxHeroLevel;
    EXPECT_FALSE(next(UpgradePolicy::damageOnly));
    // A stat that is done lets the others come next.
    const auto wanted = next(UpgradePolicy::damageFirst);
    ASSERT_TRUE(wanted);
    EXPECT_NE(wanted->stat, Stat::damage);
    EXPECT_EQ(wanted->price, 10);
}

// 998 is one short of the price, so an upgrade is picked; 999 covers it exactly. With tanks off,
// the same money still goes to an upgrade.
TEST_F(NextPurchase, ALockedTankComesFirstOnceTheMoneyCoversIt) {
    data.tanks[1].isOpen = false;
    data.money = 998;
    EXPECT_EQ(next(UpgradePolicy::cheapest, true)->kind, Purchase::Kind::upgrade);
    data.money = 999;
    const auto tank = next(UpgradePolicy::cheapest, true);
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->kind, Purchase::Kind::tank);
    EXPECT_EQ(tank->tank, 1);
    EXPECT_EQ(tank->price, 999);
    EXPECT_EQ(next(UpgradePolicy::cheapest, false)->kind, Purchase::Kind::upgrade);
}

}  // namespace
