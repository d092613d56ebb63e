/*
 * Plays GameModel's rules without a screen: upgrades, buying tanks, tap damage, boss kills, area
 * changes and promotions. Each test gets a new game on an empty memory store with a counting ad
 * service. The tests put the game into position through harnessRecord(), act through the model,
 * then read the result from data(), from the store or from the number of ad requests.
 */
#include <gtest/gtest.h>

#include "engine/platform/ads/counting_ad_service.hpp"
#include "engine/storage/memory_storage.hpp"
#include "model/game_model.hpp"

namespace {

using Stat = GameModel::Stat;

class Model : public ::testing::Test {
protected:
    // The model is built on the two members above it, so they must be declared first: members are
    // created in this order and destroyed in reverse.
    engine::MemoryStorage store;
    engine::CountingAdService ads;
    GameModel model{store, &ads};
};

TEST_F(Model, UpgradeRaisesStatAndPriceByATenthForItsPrice) {
    struct Case {
        Stat stat;
        double before;
    };
    for (const Case c : {Case{Stat::Damage, 4}, Case{Stat::Crit, 12}, Case{Stat::Health, 30}}) {
        model.harnessRecord().money = 25;
        // A new tank puts the price back to 10 and the levels to 0 for each stat. The 25 coins
        // then pay 10 and 11.
        model.harnessRecord().tanks[0] = TankData(1, true, 0, 30, 4, 12);
        ASSERT_TRUE(model.upgrade(0, c.stat));
        EXPECT_DOUBLE_EQ((model.statValue(0, c.stat)).toDouble(), c.before * 1.1);
        EXPECT_DOUBLE_EQ((model.upgradePrice(0, c.stat)).toDouble(), 11);
        EXPECT_DOUBLE_EQ(model.data().money.toDouble(), 15);
        ASSERT_TRUE(model.upgrade(0, c.stat));
        // 4 coins left, the price now 12.1.
        EXPECT_FALSE(model.upgrade(0, c.stat));
        EXPECT_DOUBLE_EQ((model.statValue(0, c.stat)).toDouble(), c.before * 1.1 * 1.1);
        EXPECT_DOUBLE_EQ(model.data().money.toDouble(), 4);
    }
}

TEST_F(Model, NoUpgradePastTheCapWhateverTheMoney) {
    model.harnessRecord().money = 1e9;
    // A level equal to the cap already counts as capped. The cap holds for each stat alone, so
    // damage on the same tank can still go up.
    model.harnessRecord().tanks[1].lvlCrit = model.data().maxHeroLevel;
    EXPECT_TRUE(model.isAtCap(1, Stat::Crit));
    EXPECT_FALSE(model.upgrade(1, Stat::Crit));
    EXPECT_EQ(model.data().money, 1e9);
    EXPECT_TRUE(model.upgrade(1, Stat::Damage));
}

TEST_F(Model, ATankIsBoughtOnlyForItsWholePrice) {
    model.harnessRecord().money = 998.5;
    EXPECT_FALSE(model.buyTank(1));
    EXPECT_FALSE(model.tank(1).isOpen);
    model.harnessRecord().money = 999;
    EXPECT_TRUE(model.buyTank(1));
    EXPECT_TRUE(model.tank(1).isOpen);
    EXPECT_EQ(model.data().money, 0);
    EXPECT_EQ(model.tankPrice(2), 15000);
}

TEST_F(Model, TapsHurtByAQuarterOfTheOpenTanksDamage) {
    EXPECT_DOUBLE_EQ(model.tapDamage().toDouble(), 1);
    model.harnessRecord().tanks[2].isOpen = true;
    // Closed tanks add nothing: the second tank's 28 damage is missing from 4 * 0.25 + 40 * 0.25 =
    // 11.
    EXPECT_DOUBLE_EQ(model.tapDamage().toDouble(), 1 + 40 * 0.25);
}

TEST_F(Model, ABossKillMovesToTheNextAreaAndItsPay) {
    model.harnessRecord().bossIndex = 4;
    EXPECT_DOUBLE_EQ(model.payKill().toDouble(), 8);
    model.killBoss();
    EXPECT_EQ(model.nextBoss(), 0);
    EXPECT_EQ(model.data().level, 2);
    // Boss health and damage grow by half, 400 to 600 and 30 to 45. Pay is a fiftieth of the boss
    // health, 8 before the kill and 12 after it.
    EXPECT_DOUBLE_EQ(model.bossHealth().toDouble(), 600);
    EXPECT_DOUBLE_EQ(model.bossDamage().toDouble(), 45);
    EXPECT_DOUBLE_EQ(model.enemyHealth().toDouble(), 60);
    EXPECT_DOUBLE_EQ(model.enemyDamage().toDouble(), 27);
    EXPECT_EQ(ads.requests(), 1);
    // The boss itself is paid from the next area's health.
    EXPECT_DOUBLE_EQ(model.payKill().toDouble(), 12);
    EXPECT_DOUBLE_EQ(model.data().money.toDouble(), 20);
}

TEST_F(Model, EachBossKillMovesTheBackgroundOnAtOnceAndTheAreaChangeSavesIt) {
    model.harnessRecord().backgroundId = -1;
    // There are three backgrounds, and -1 wraps round to the last, 2.
    EXPECT_EQ(model.background(), 2);
    for (const int expected : {0, 1, 2}) {
        model.killBoss();
        EXPECT_EQ(model.data().backgroundId, expected) << "a save during the fade holds the new area whole";
        model.changeArea();
        EXPECT_EQ(store.getInt("backgroundId", -1), expected);
        EXPECT_EQ(store.getInt("level", -1), model.data().level);
    }
    // One save per round: killBoss() changes the record, and only changeArea() writes it.
    EXPECT_EQ(model.data().saveCount, 3);
}

TEST_F(Model, ADetachedCopyChangesNeitherTheRecordNorTheStore) {
    const auto copy = model.detachedCopy();
    copy->harnessRecord().money = 500;
    copy->killBoss();
    copy->changeArea();
    copy->hurtTank(0, 10);
    EXPECT_EQ(model.data().money, 0);
    EXPECT_EQ(model.data().level, 1);
    // On the real model changeArea() saves and killBoss() requests an ad. The copy does neither,
    // though its own level moves on to 2.
    EXPECT_FALSE(store.getBool("isExistSave", false));
    EXPECT_EQ(ads.requests(), 0);
    EXPECT_EQ(copy->data().level, 2);
}

TEST_F(Model, PromotionPointsAndTheRestart) {
    model.harnessRecord().rankId = 8;
    model.offerPoints();
    int placed = 0;
    while (model.takePoint()) ++placed;
    EXPECT_EQ(placed, 10);
    model.returnPoint();
    EXPECT_EQ(model.pointsLeft(), 1);
    // The arguments are points for health, damage and crit, each worth 5: 30 + 5 = 35, 4 + 10 = 14
    // and 12 + 35 = 47.
    model.promote(1, 2, 7);
    EXPECT_EQ(model.rank().name, "GENERAL");
    EXPECT_EQ(model.nextRank().name, "GENERAL");
    EXPECT_DOUBLE_EQ(model.data().startHealth.toDouble(), 35);
    EXPECT_DOUBLE_EQ(model.data().startDamage.toDouble(), 14);
    EXPECT_DOUBLE_EQ(model.data().startCrit.toDouble(), 47);
    EXPECT_EQ(model.data().mission, 2);
    EXPECT_TRUE(store.getBool("isExistSave", false));
    // A further promotion from the last rank must leave the index at 9.
    model.promote(0, 0, 0);
    EXPECT_EQ(model.data().rankId, 9);
}

}  // namespace
