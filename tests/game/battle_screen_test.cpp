/*
 * Runs the battle screen headless and checks what it leaves in the entity tree, its pools, the
 * saved record and the recorded sounds. Values the screen reads while starting are written to the
 * record before startBattle, and the screen is then driven by direct calls or by stepping time.
 * Fade and pool checks depend on that stepping: an effect returns to its pool once enough frames
 * have run. Two tests at the end keep the spawner, let the pools fill, then count heap allocations
 * over a long stretch of play.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_fixture.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/display/fill_sprite.hpp"
#include "qa/battle_dump.hpp"
#include "screens/background_game.hpp"
#include "units/skills/rocket_skill.hpp"

namespace {

using BattleScreen = BattleFixture;

// More sounds than a measured minute of battle starts: the headless device records every one.
constexpr std::size_t kSoundRecords = 8192;

// Whether `expected` appear among the children of `parent` in this order (other pieces may sit between).
bool inOrder(const engine::Entity& parent, const std::vector<const engine::Entity*>& expected) {
    // One cursor moves forward through the expected list as the children go by. With {A, C}
    // expected, children A, B, C bring it to the end, while C, A leave it waiting at C. An empty
    // list passes.
    auto next = expected.begin();
    parent.forEachChild([&](const engine::Entity& child) {
        // The end check has to come first: children go on being visited after the last match, when
        // the cursor can no longer be dereferenced.
        if (next != expected.end() && &child == *next) ++next;
    });
    return next == expected.end();
}

TEST_F(BattleScreen, LayersAreAttachedInDrawingOrderWithTheHeroesOnTop) {
    GameScreen& screen = startBattle();
    EXPECT_EQ(battle(), &screen);
    const engine::Entity& scene = *screen.owner();
    EXPECT_EQ(scene.firstChild(), screen.gameLayer.get());
    EXPECT_TRUE(inOrder(scene, {screen.gameLayer.get(), screen.guiLayer.get(), screen.popLayer.get(),
                                screen.tutorialLayer.get(), screen.fadeLayer.get()}));
    EXPECT_TRUE(inOrder(
        *screen.gameLayer,
        {screen.backLayer.get(), screen.scrapLayer.get(), screen.enemyLayer.get(), screen.rocketLayer.get(),
         screen.damageLayer.get(), screen.coinLayer.get(), screen.rankLayer.get(), &hero(0)}));
    // inOrder would accept something drawn after the hero, so the last child is checked
    // separately. This holds with a single open tank, whose hero is the last one attached.
    EXPECT_EQ(children(*screen.gameLayer).back(), &hero(0));
    EXPECT_EQ(screen.textEffectsEntity->parent(), screen.coinLayer.get());

    // The fade waits off the tree: black, the size of the stage.
    EXPECT_EQ(screen.fade->parent(), nullptr);
    // The cast is unchecked, so the fade's sprite must really be a FillSprite.
    const auto& fill = static_cast<const engine::FillSprite&>(spriteOf(*screen.fade));
    EXPECT_EQ(fill.color, 0x000000U);
    EXPECT_EQ(fill.width, 1136);
    EXPECT_EQ(fill.height, 640);
    EXPECT_EQ(screen.bigScrap->parent(), nullptr);
    EXPECT_EQ(screen.bigExplosion->parent(), nullptr);
    // Sizes count what each pool has made so far. Small scraps start at 0 and are made on demand;
    // the other pools are filled in advance.
    EXPECT_EQ(screen.poolRepairSkill->size(), 3);
    EXPECT_EQ(screen.poolFieldSkill->size(), 3);
    EXPECT_EQ(screen.clickEffectPool->size(), 10);
    EXPECT_EQ(screen.smallScraps->size(), 0);
    EXPECT_EQ(screen.rocketSkill->poolExplosions.size(), 20);
}

TEST_F(BattleScreen, TheSavedBackgroundAndEveryOpenTankComeUp) {
    struct Case {
        int backgroundId;
        bool secondOpen;
        bool thirdOpen;
        std::vector<int> heroIds;
        std::vector<std::string> landscape;
    };
    // Each case sets both flags, because the record carries over from the case before. The last
    // one leaves a gap: tanks 1 and 3 are open, so the hero at index 1 is tank 3, and a hero's
    // index is not its tank's slot.
    for (const Case& c :
         {Case{0, false, false, {1}, kLandscapes[0]}, Case{2, true, true, {1, 2, 3}, kLandscapes[2]},
          Case{1, false, true, {1, 3}, kLandscapes[1]}}) {
        model().harnessRecord().backgroundId = c.backgroundId;
        model().harnessRecord().tanks[1].isOpen = c.secondOpen;
        model().harnessRecord().tanks[2].isOpen = c.thirdOpen;
        GameScreen& screen = startBattle();
        std::vector<int> ids;
        for (const engine::Entity* hero : screen.heroes) ids.push_back(hero->get<TankRecord>()->record().id);
        EXPECT_EQ(ids, c.heroIds);
        EXPECT_EQ(screen.heroEntities.size(), c.heroIds.size());
        EXPECT_EQ(assetsShown(*screen.backLayer), c.landscape);
    }
}

TEST_F(BattleScreen, ChangeBackCyclesTheThreeLandscapes) {
    GameScreen& screen = startBattle();
    EXPECT_EQ(assetsShown(*screen.backLayer), kLandscapes[0]);
    for (const int expected : {1, 2, 0}) {
        // Both calls are made before the id is read, so the loop checks the pair and not which of
        // them advances the id.
        screen.model().killBoss();
        screen.backgroundManager->changeBack();
        EXPECT_EQ(screen.model().data().backgroundId, expected);
        const auto& landscape = kLandscapes[static_cast<std::size_t>(expected)];
        EXPECT_EQ(assetsShown(*screen.backLayer), landscape);
        const engine::Rect left = stageBox(theSprite(landscape[0], *screen.backLayer));
        const engine::Rect right = stageBox(theSprite(landscape[1], *screen.backLayer));
        EXPECT_EQ(right.x, left.right()) << "the right half goes on where the left one ends";
        EXPECT_EQ(right.y, left.y);
    }

    // A saved id out of range is taken round into range instead of indexing past the three.
    model().harnessRecord().backgroundId = -4;
    // The C++ remainder of -4 by 3 is -1, still outside the array; going round into range gives -4
    // + 6 = 2. The corrected id must also be back in the record, not just used for drawing.
    GameScreen& next = startBattle();
    EXPECT_EQ(model().harnessRecord().backgroundId, 2);
    EXPECT_EQ(assetsShown(*next.backLayer), kLandscapes[2]);
}

TEST_F(BattleScreen, RepairAndFieldGoOnTheTanksOfTheFightingHeroesOnly) {
    model().harnessRecord().tanks[1].isOpen = true;
    model().harnessRecord().tanks[2].isOpen = true;
    GameScreen& screen = startBattle();
    // Damage equal to full health takes this hero out of heroes but not out of heroEntities, so
    // heroAI(1) and effectsOn(1) still reach it below.
    heroAI(1).setDamage(tank(1).health, false);
    ASSERT_EQ(screen.heroes.size(), 2U);

    screen.repairSkillOn();
    screen.fieldSkillOn();
    struct Case {
        int hero;
        engine::Point repair;
        engine::Point field;
    };
    // The field sits 20 below the repair effect on both tanks: -74 + 20 = -54 and -76 + 20 = -56.
    for (const Case& c : {Case{0, {0, -74}, {0, -54}}, Case{2, {-36, -76}, {-36, -56}}}) {
        EXPECT_EQ(effectsOn(c.hero), (std::vector<std::string>{"repairSkill", "fieldSkill"}));
        const engine::Sprite& tank = *heroAI(c.hero).visual;
        const engine::Sprite& repair = theSprite("repairSkill", *tank.owner());
        const engine::Sprite& field = theSprite("fieldSkill", *tank.owner());
        // Placed from the tank image's top-left corner, whatever its anchor.
        EXPECT_EQ(repair.x, c.repair.x);
        EXPECT_EQ(repair.y, c.repair.y);
        EXPECT_EQ(field.x, c.field.x);
        EXPECT_EQ(field.y, c.field.y);
    }
    EXPECT_EQ(effectsOn(1), std::vector<std::string>{});
    // Three were made and two are in use; an effect put on the knocked-out hero would leave 0
    // here.
    EXPECT_EQ(screen.poolRepairSkill->freeCount(), 1);
    EXPECT_EQ(screen.poolFieldSkill->freeCount(), 1);
}

TEST_F(BattleScreen, ManyScrapsFadeAtOnceAndTheirPoolGrowsByOneEach) {
    GameScreen& screen = startBattle();
    // A frame follows each scrap, so scrap i has aged 0.1 * (5 - i) seconds by the end: the first
    // is at alpha 0.5 and the last at 0.9.
    for (int i = 0; i < 5; ++i) {
        screen.showSmallScrap(100.0 * i, 300);
        frame(0.1);
    }
    EXPECT_EQ(screen.smallScraps->size(), 5);
    const auto scraps = spritesOf("tanks/scrap_small");
    ASSERT_EQ(scraps.size(), 5U);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(scraps[static_cast<std::size_t>(i)]->x, 100.0 * i);
        EXPECT_NEAR(scraps[static_cast<std::size_t>(i)]->alpha, 1 - 0.1 * (5 - i), 1e-9);
    }
    // The newest scrap has 0.9 s of its one-second fade left, so 0.92 s outlasts all five.
    wait(0.92);
    EXPECT_TRUE(spritesOf("tanks/scrap_small").empty());
    EXPECT_EQ(screen.smallScraps->freeCount(), 5);
    // A sixth request must reuse a returned scrap, which keeps the size at 5.
    screen.showSmallScrap(0, 0);
    EXPECT_EQ(screen.smallScraps->size(), 5);
}

TEST_F(BattleScreen, ASecondBigScrapMovesItAndRestartsTheFade) {
    GameScreen& screen = startBattle();
    // Taken while the scrap is off the tree; it stays good throughout because the same entity is
    // shown again each time.
    const engine::Sprite& scrap = spriteOf(*screen.bigScrap);
    screen.showBigScrap(100, 200);
    EXPECT_EQ(scrap.alpha, 1);
    wait(0.5);
    EXPECT_NEAR(scrap.alpha, 0.5, 0.02);
    screen.showBigScrap(400, 250);
    EXPECT_EQ(scrap.x, 400);
    EXPECT_EQ(scrap.y, 250);
    EXPECT_EQ(scrap.alpha, 1);
    EXPECT_EQ(screen.bigScrap->parent(), screen.scrapLayer.get());
    EXPECT_EQ(spritesOf("tanks/scrap_big").size(), 1U);
    // This is 1.4 s after the first call, so a fade that had not restarted would already have
    // removed the scrap. The next 0.12 s brings the second fade to 1.02 s, just past its end.
    wait(0.9);
    EXPECT_EQ(screen.bigScrap->parent(), screen.scrapLayer.get());
    wait(0.12);
    EXPECT_EQ(screen.bigScrap->parent(), nullptr);
}

TEST_F(BattleScreen, ATapSparkLandsLeftOfTheTappedPointWithinTheImageHeight) {
    GameScreen& screen = startBattle();
    const double x = 1000, y = 240, w = 186, h = 96;
    double lowest = 1e9, highest = -1e9;
    // No frame runs inside the loop, so no spark finishes and returns to the pool. With these
    // numbers x falls in [814, 907) and y in [192, 288).
    for (int i = 0; i < 200; ++i) {
        screen.showClickEffect(x, y, w, h);
        // The newest spark, drawn over the others.
        const engine::Sprite& spark = *spritesOf("click", screen.damageLayer.get()).back();
        EXPECT_GE(spark.x, x - w);
        EXPECT_LT(spark.x, x - w / 2);
        EXPECT_GE(spark.y, y - h / 2);
        EXPECT_LT(spark.y, y + h / 2);
        lowest = std::min(lowest, spark.y.get());
        highest = std::max(highest, spark.y.get());
    }
    // The bounds above would also pass if all sparks landed on one spot. These two need some above
    // 202 and some below 278, so the height is really used.
    EXPECT_LT(lowest, y - h / 2 + 10);
    EXPECT_GT(highest, y + h / 2 - 10);
    // Ten were made; the rest were made as the pool ran dry.
    EXPECT_EQ(screen.clickEffectPool->size(), 200);
    wait(0.25);
    EXPECT_TRUE(spritesOf("click").empty());
    EXPECT_EQ(screen.clickEffectPool->freeCount(), 200);
}

TEST_F(BattleScreen, ASmallExplosionComesFromTheRocketSkillsPoolWithItsSound) {
    GameScreen& screen = startBattle();
    screen.showSmallExplosion(300, 100);
    // The reference is used again after the effect ends, which works because the entity goes back
    // to its pool instead of being destroyed.
    engine::Entity& explosion = *theSprite("explosion", *screen.rocketLayer).owner();
    EXPECT_EQ(explosion.get<PoolableEffect>()->pool, &screen.rocketSkill->poolExplosions);
    EXPECT_EQ(spriteOf(explosion).x, 300);
    EXPECT_EQ(spriteOf(explosion).y, 100);
    EXPECT_FALSE(spriteOf(explosion).pointerEnabled);
    EXPECT_EQ(screen.rocketSkill->poolExplosions.freeCount(), 19);
    // The whole list is compared, so starting the battle must not have played a sound either.
    EXPECT_EQ(soundPaths(), std::vector<std::string>{"sounds/explosion"});
    wait(1.05);
    EXPECT_EQ(explosion.parent(), nullptr);
    EXPECT_EQ(screen.rocketSkill->poolExplosions.freeCount(), 20);
}

TEST_F(BattleScreen, ASteadyBattleFrameAllocatesNothingOncePoolsAreWarm) {
    // Three tanks firing at enemies that neither die nor kill: shots, flashes, sounds, texts and badges only.
    for (TankData& tank : model().harnessRecord().tanks) tank.isOpen = true;
    model().harnessRecord().bossHealth = 1e12;
    model().harnessRecord().bossDamage = 1e-3;
    GameScreen& screen = startBattle(true);
    // Long enough for every pool, and the sound mixer's channels, to have met their busiest moment.
    wait(60);
    // Checked before measuring: a missing unit would make the measured stretch quieter than the
    // one intended.
    ASSERT_EQ(screen.enemies.size(), 3U);
    ASSERT_EQ(screen.heroes.size(), 3U);
    // Room is reserved before the counter opens, or growth of the device's own sound list would be
    // counted as the battle's allocations.
    platform().audioDevice().reserveRecords(kSoundRecords);
    const testsupport::AllocationScope allocations;
    wait(30);
    EXPECT_EQ(allocations.count(), 0U);
    // Shows that the tanks were firing; an idle field would also allocate nothing.
    EXPECT_GT(countSounds("sounds/shoot"), 60);
}

TEST_F(BattleScreen, KillsBossKillsAndLevelChangesAllocateNothingOncePoolsAreWarm) {
    // Three tanks whose every shot kills, enemies whose shots barely scratch: a kill every second or so, a boss
    // every 26 kills and a level change after each.
    for (TankData& tank : model().harnessRecord().tanks) {
        tank.isOpen = true;
        // Both values are raised so that a shot kills whether or not it is a critical one.
        tank.damage = tank.crit = 1e6;
    }
    model().harnessRecord().bossDamage = 1e-3;
    GameScreen& screen = startBattle(true);
    // Every boss met once, so each of their pieces has started.
    while (model().harnessRecord().level <= 6) frame();
    // Taken after the warm-up, so the gains below belong to the measured minute. At about a kill a
    // second, 60 s covers two rounds of 26 kills.
    const int level = model().harnessRecord().level;
    const double money = model().harnessRecord().money.toDouble();
    platform().audioDevice().reserveRecords(kSoundRecords);
    const testsupport::AllocationScope allocations;
    wait(60);
    EXPECT_EQ(allocations.count(), 0U);
    EXPECT_GE(model().harnessRecord().level, level + 2);
    EXPECT_GT(model().harnessRecord().money, money);
    EXPECT_EQ(screen.heroes.size(), 3U);
}

TEST_F(BattleScreen, TheBattleDumpListsEnemiesAndEveryHeroMade) {
    model().harnessRecord().tanks[2].isOpen = true;
    startBattle();
    EXPECT_TRUE(qa::dumpBattle(*main).is_object());
    // The beaten hero must still be listed, marked as out of heroes and under repair.
    heroAI(0).setDamage(tank(0).health, false);
    // An interval above 0 is what makes placeEnemy fit a gun; the single frame after it gives the
    // 1/60 s expected in the gun's entry.
    placeEnemy(90, 1000, 240, 2);
    frame();
    const auto battle = qa::dumpBattle(*main);
    EXPECT_EQ(battle["isAngar"], false);
    EXPECT_EQ(battle["enemiesCounter"], 0);
    ASSERT_EQ(battle["enemies"].size(), 1U);
    const auto& enemy = battle["enemies"][0];
    EXPECT_EQ(enemy["name"], "tank_1");
    EXPECT_EQ(enemy["isBoss"], false);
    EXPECT_EQ(enemy["health"], 90);
    EXPECT_EQ(enemy["x"], 1000);
    // Left, top, right, bottom. The image is mirrored, so x = 1000 is its right edge and the box
    // runs from 814 to 1000 and from 240 to 336.
    EXPECT_EQ(enemy["bounds"], (nlohmann::ordered_json{1000 - 186, 240, 1000, 240 + 96}));
    ASSERT_EQ(enemy["guns"].size(), 1U);
    EXPECT_NEAR(enemy["guns"][0].get<double>(), 1 / 60.0, 1e-12);
    // Tanks 1 and 3 are open, so the entry at index 1 carries id 3.
    ASSERT_EQ(battle["heroes"].size(), 2U);
    EXPECT_EQ(battle["heroes"][0]["id"], 1);
    EXPECT_EQ(battle["heroes"][0]["inHeroes"], false);
    EXPECT_EQ(battle["heroes"][0]["state"], "repair");
    EXPECT_EQ(battle["heroes"][1]["id"], 3);
    EXPECT_EQ(battle["heroes"][1]["inHeroes"], true);
    EXPECT_EQ(battle["heroes"][1]["isProtected"], false);
    EXPECT_EQ(battle["heroes"][1]["guns"].size(), 1U);
    // The tutorial was complete when the screen was built, so the battle runs none.
    EXPECT_TRUE(battle["tutorial"].is_null());
}

}  // namespace
