/*
 * Follows the enemy cycle of a battle: a wave fills the slots, deaths count and start a refill
 * timer, a count of 50 stops refills, the boss comes once the field is clear, and its death raises
 * the level and fades into a new wave. Tests that need special values write the saved record
 * first, then call startBattle(), which builds the screen and runs one frame. From there kill()
 * acts at once, while arrivals, refills and the fade need frames, run by wait() or runUntil().
 * killBossAndFade() needs the boss that bringBoss() brings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/ease.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "screens/background_game.hpp"
#include "screens/game_screen.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"
#include "support/game_fixture.hpp"
#include "tools/big_number.hpp"
#include "units/enemies/enemy.hpp"
#include "units/enemies/enemy_spawner.hpp"
#include "weapons/gun.hpp"

namespace {

// A step that is exact in binary, so that whole seconds add up to whole seconds.
constexpr double kStep = 1.0 / 64;
// Upper limit in game seconds for runUntil(); the 3.2 s level change fits well inside it.
constexpr double kLongWait = 10;

engine::Sprite& imageOf(engine::Entity& entity) { return *engine::spriteOf(entity); }

class EnemySpawnerTest : public GameFixture {
protected:
    // The battle's first frame, with the tutorial out of the way.
    void startBattle() {
        // Set before the screen is built, so that it starts without the tutorial.
        model().harnessRecord().isTutorComplete = true;
        auto screen = std::make_unique<GameScreen>(session());
        // The raw pointer is taken before the move hands ownership to the scene.
        game = screen.get();
        showScreen(makeScreenScene(std::move(screen)));
        frame(kStep);
    }

    EnemySpawner& spawner() { return *game->enemySpawner; }
    engine::Sprite& fadeSprite() { return *engine::spriteOf(*game->fade); }
    bool fadeShown() { return game->fade->parent() == game->fadeLayer.get(); }

    static void kill(engine::Entity& entity) {
        Enemy& enemy = *entity.get<Enemy>();
        // Damage equal to the current health kills in one call, with no frame needed: the list,
        // the slot and the counter change at once.
        enemy.setDamage(enemy.health, false);
    }

    // Kills whatever stands on the field, one after another, until the enemy list holds the boss.
    void bringBoss() {
        // At 50 no refill is started, so the loop below ends: each kill takes the front enemy out
        // of the list at once.
        spawner().enemiesCounter = 50;
        while (!game->enemies.empty()) kill(*game->enemies.front());
        ASSERT_TRUE(runUntil([&] { return !game->enemies.empty(); }) > 0);
    }

    // Kills the boss and runs the level change to its end.
    void killBossAndFade() {
        // The fade is shown in the same call that kills the boss, so the wait cannot end before
        // the fade has begun.
        kill(*game->enemies.front());
        ASSERT_TRUE(runUntil([&] { return !fadeShown(); }) > 0);
    }

    // Game time until `done` holds after a frame; negative if it never does within kLongWait.
    double runUntil(const std::function<bool()>& done) {
        // The condition is tested after each frame and never before the first, so success returns
        // at least kStep. The limit allows 10 * 64 = 640 frames.
        for (double t = kStep; t <= kLongWait; t += kStep) {
            frame(kStep);
            if (done()) return t;
        }
        return -1;
    }

    // Not owned: the scene holds the screen. Null until startBattle().
    GameScreen* game = nullptr;
};

TEST_F(EnemySpawnerTest, FirstFrameFillsTheSlotsInOrderSlidingInFromOffStage) {
    startBattle();
    ASSERT_EQ(game->enemies.size(), 3u);
    EXPECT_EQ(spawner().enemiesCounter, 3);
    // Three of the eleven tanks are on the field, which leaves 8 waiting.
    EXPECT_EQ(spawner().tanks.size(), 8u);

    std::set<std::string> images;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Entity& entity = *game->enemies[i];
        const EnemyPositions& slot = spawner().positions[i];
        engine::Sprite& image = imageOf(entity);
        // The enemy points at the spawner's own slot, not at a copy with the same values.
        EXPECT_EQ(entity.get<Enemy>()->positions, &slot);
        EXPECT_TRUE(slot.isBusy);
        EXPECT_EQ(entity.parent(), game->enemyLayer.get());
        EXPECT_EQ(image.y, slot.y);
        // One frame into a 0.4 s back-out slide that starts just off the stage's right edge.
        const double start = stage::width + image.naturalWidth();
        EXPECT_NEAR(image.x, start + (slot.x - start) * engine::ease::backOut(kStep / 0.4), 1e-9);
        images.insert(image.assetName());
    }
    EXPECT_EQ(images.size(), 3u) << "each type is on the field at most once";

    wait(0.4, kStep);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(imageOf(*game->enemies[i]).x, spawner().positions[i].x);
}

TEST_F(EnemySpawnerTest, DeathsCloseTogetherGetOneRefillASecondAfterTheLast) {
    startBattle();
    engine::Entity& first = *game->enemies[0];
    // Taken before the first kill, which shortens the list and shifts the indices.
    engine::Entity& second = *game->enemies[2];
    kill(first);
    EXPECT_EQ(spawner().enemiesCounter, 4) << "a death counts as well as the arrival";
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_EQ(spawner().tanks.back(), &first);
    EXPECT_FALSE(spawner().positions[0].isBusy);

    wait(0.5, kStep);
    kill(second);
    EXPECT_EQ(spawner().enemiesCounter, 5);
    EXPECT_EQ(game->enemies.size(), 1u);

    // The first death's timer was replaced: nothing arrives 1 s after it.
    const double refill = runUntil([&] { return game->enemies.size() > 1; });
    // Measured from the second death, so the refill comes 1.5 s after the first.
    EXPECT_NEAR(refill, 1.0, kStep);
    EXPECT_EQ(game->enemies.size(), 3u);
    // 3 arrivals, 2 deaths and 2 new arrivals make 7.
    EXPECT_EQ(spawner().enemiesCounter, 7);
    EXPECT_TRUE(spawner().positions[0].isBusy);
    EXPECT_TRUE(spawner().positions[2].isBusy);
    // The survivor moved up to index 0, so the newcomers are at 1 and 2.
    EXPECT_EQ(imageOf(*game->enemies[1]).y, spawner().positions[0].y) << "free slots fill in table order";
    EXPECT_EQ(imageOf(*game->enemies[2]).y, spawner().positions[2].y);
}

TEST_F(EnemySpawnerTest, FiftiethCountStopsRefillsAndTheBossComesWhenTheFieldIsClear) {
    startBattle();
    // One short of the limit, so the next death reaches it.
    spawner().enemiesCounter = 49;
    kill(*game->enemies[0]);
    EXPECT_EQ(spawner().enemiesCounter, 50);
    // Twice the refill delay, long enough to show that no refill is on its way.
    wait(2, kStep);
    EXPECT_EQ(game->enemies.size(), 2u) << "no refill once the count reaches 50";

    kill(*game->enemies[0]);
    wait(2, kStep);
    EXPECT_EQ(game->enemies.size(), 1u) << "no boss while a slot is busy";

    kill(*game->enemies[0]);
    EXPECT_EQ(spawner().enemiesCounter, 52);
    const double arrival = runUntil([&] { return !game->enemies.empty(); });
    EXPECT_NEAR(arrival, 1.0, kStep);
    ASSERT_EQ(game->enemies.size(), 1u);
    engine::Entity& boss = *game->enemies[0];
    EXPECT_EQ(&boss, spawner().bosses[0]);
    EXPECT_TRUE(boss.get<Enemy>()->isBoss);
    EXPECT_EQ(spawner().enemiesCounter, 52) << "the boss does not count";
    EXPECT_EQ(imageOf(boss).y, 200);
    EXPECT_GT(imageOf(boss).x, 1000);
    wait(0.4, kStep);
    EXPECT_EQ(imageOf(boss).x, 1000);
    EXPECT_EQ(boss.parent(), game->enemyLayer.get());
}

// Per area: the level values and what enemies, bosses and kills make of them.
struct AreaCase {
    int level;
    int bossIndex;
    double bossHealth;
    double bossDamage;
    // A tenth of the boss's health: 400 gives 40, 900 gives 90.
    double enemyHealth;
    // Boss damage times 0.6 times the gun's 1 percent: 30 * 0.6 * 0.01 = 0.18.
    double enemyShot;
    // Boss damage times the first gun's percent: 30 at 20 percent gives 6.
    double bossFirstShot;
    // A fiftieth of the boss's health: 400 / 50 = 8.
    double enemyKillCoins;
};

class EnemySpawnerAreaTest : public EnemySpawnerTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(EnemySpawnerAreaTest, UnitsFollowTheLevelValues) {
    const AreaCase& area = GetParam();
    model().harnessRecord().level = area.level;
    model().harnessRecord().bossIndex = area.bossIndex;
    model().harnessRecord().bossHealth = area.bossHealth;
    model().harnessRecord().bossDamage = area.bossDamage;
    startBattle();

    for (engine::Entity* entity : game->enemies) {
        const Enemy& enemy = *entity->get<Enemy>();
        EXPECT_EQ(enemy.startHealth, area.enemyHealth);
        EXPECT_EQ(enemy.health, area.enemyHealth);
        for (engine::Entity* gun : enemy.weapons)
            EXPECT_DOUBLE_EQ(gun->get<Gun>()->damage.toDouble(), area.enemyShot);
    }
    // The pay for one kill is measured before bringBoss(), whose kills would add their own.
    const double money = model().harnessRecord().money.toDouble();
    kill(*game->enemies[0]);
    EXPECT_DOUBLE_EQ((model().harnessRecord().money - money).toDouble(), area.enemyKillCoins);

    bringBoss();
    const Enemy& boss = *game->enemies[0]->get<Enemy>();
    EXPECT_EQ(game->enemies[0], spawner().bosses[static_cast<std::size_t>(area.bossIndex)]);
    EXPECT_EQ(boss.startHealth, area.bossHealth);
    EXPECT_DOUBLE_EQ(boss.weapons[0]->get<Gun>()->damage.toDouble(), area.bossFirstShot);
}

// The second row is two raises by 1.5 further on: health 400, 600, 900 and damage 30, 45, 67.5.
INSTANTIATE_TEST_SUITE_P(Areas, EnemySpawnerAreaTest,
                         ::testing::Values(AreaCase{1, 0, 400, 30, 40, 0.18, 6, 8},
                                           AreaCase{3, 2, 900, 67.5, 90, 0.405, 12.15, 18}));

TEST_F(EnemySpawnerTest, BossKillAdvancesTheAreaAndBossFiveLeadsBackToBossOne) {
    model().harnessRecord().bossIndex = 4;
    model().harnessRecord().level = 5;
    model().harnessRecord().bossHealth = 2025;
    model().harnessRecord().bossDamage = 151.875;
    startBattle();
    bringBoss();
    EXPECT_EQ(game->enemies[0], spawner().bosses[4]);

    const double money = model().harnessRecord().money.toDouble();
    kill(*game->enemies[0]);
    EXPECT_EQ(spawner().enemiesCounter, 0);
    EXPECT_EQ(model().harnessRecord().bossIndex, 0);
    EXPECT_EQ(model().harnessRecord().level, 6);
    EXPECT_DOUBLE_EQ(model().harnessRecord().bossHealth.toDouble(), 2025 * 1.5);
    EXPECT_DOUBLE_EQ(model().harnessRecord().bossDamage.toDouble(), 151.875 * 1.5);
    // 3037.5 / 50 = 60.75, where the old health would give 40.5; the record must be raised before
    // the pay is worked out.
    EXPECT_DOUBLE_EQ((model().harnessRecord().money - money).toDouble(), 2025 * 1.5 / 50)
        << "the boss pays from the raised health";
    EXPECT_EQ(spawner().bosses[4]->parent(), nullptr);
    EXPECT_EQ(ads.requests(), 1);

    // The new wave arrives only as the fade ends; before that bringBoss() would have nothing to
    // kill.
    ASSERT_TRUE(runUntil([&] { return !fadeShown(); }) > 0);
    bringBoss();
    EXPECT_EQ(game->enemies[0], spawner().bosses[0]);
    EXPECT_DOUBLE_EQ(game->enemies[0]->get<Enemy>()->startHealth.toDouble(), 2025 * 1.5);
}

// Where doubles overflow, a boss still dies to its tanks' shots and the next one is stronger; no amount reads
// infinite or NaN, on screen or in the record.
TEST_F(EnemySpawnerTest, ABossBeyondTheLargestDoubleDiesAndTheNextIsStronger) {
    GameData& record = model().harnessRecord();
    // Just below the largest double, about 1.8e308, so the first raise by 1.5 already goes past
    // it.
    record.bossHealth = 1.7e308;
    record.bossDamage = 1.7e306;
    record.money = 1e308;
    for (TankData& tank : record.tanks) {
        tank.isOpen = true;
        tank.damage = tank.crit = 1e308;
        // 1e400 does not fit a double; it lets the heroes outlast the guns of all three bosses.
        tank.health = Amount::scientific(1, 400);
    }
    startBattle();
    const auto finite = [](Amount amount) { return std::isfinite(amount.mantissa()); };
    Amount previous = record.bossHealth;
    for (int boss = 0; boss < 3; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss));
        bringBoss();
        const Enemy& fighting = *game->enemies[0]->get<Enemy>();
        ASSERT_TRUE(fighting.isBoss);
        EXPECT_EQ(fighting.startHealth, previous);
        // The heroes' guns alone bring it down.
        ASSERT_GT(runUntil([&] { return game->enemies.empty(); }), 0);
        EXPECT_GT(record.bossHealth, previous);
        EXPECT_TRUE(record.bossHealth.isBig());
        previous = record.bossHealth;
        ASSERT_TRUE(runUntil([&] { return !fadeShown(); }) > 0);
    }
    EXPECT_EQ(record.bossHealth, Amount(1.7e308) * 1.5 * 1.5 * 1.5);
    for (const Amount amount : {record.money, record.bossHealth, record.bossDamage, record.tanks[0].currentHealth,
                                record.tanks[2].priceUpCrit}) {
        EXPECT_TRUE(finite(amount)) << amount.toText();
        const std::string text = BigNumber::format(amount);
        // find_first_of() looks for either letter, so it catches both "inf" and "nan"; a suffix
        // containing i or n would fail here too.
        EXPECT_EQ(text.find_first_of("in"), std::string::npos) << text;
    }
    EXPECT_GT(record.money, 1e308);
    // A health of 1e400 must still yield an ordinary number as a percentage.
    for (const engine::Entity* hero : game->heroes) {
        EXPECT_TRUE(std::isfinite(hero->get<Unit>()->percentHealth.get()));
    }
}

TEST_F(EnemySpawnerTest, SavedBossIndexOutOfRangeIsTakenRoundIntoRange) {
    // With five bosses, 7 % 5 = 2, and the kill then stores 3, not 8.
    model().harnessRecord().bossIndex = 7;
    startBattle();
    bringBoss();
    EXPECT_EQ(game->enemies[0], spawner().bosses[2]);
    kill(*game->enemies[0]);
    EXPECT_EQ(model().harnessRecord().bossIndex, 3);
}

TEST_F(EnemySpawnerTest, EachBossKillStepsTheBackgroundOnceSavesOnceAndAsksForOneAdvert) {
    startBattle();
    const int savesBefore = model().harnessRecord().saveCount;
    for (int kills = 1; kills <= 3; ++kills) {
        bringBoss();
        killBossAndFade();
        // Three landscapes in turn: ids 1, 2, then 0 after the third kill.
        EXPECT_EQ(model().harnessRecord().backgroundId, kills % 3);
        EXPECT_EQ(assetsShown(*game->backLayer), kLandscapes[kills % 3]);
        EXPECT_EQ(model().harnessRecord().saveCount - savesBefore, kills);
        EXPECT_EQ(ads.requests(), kills);
        EXPECT_EQ(model().harnessRecord().level, 1 + kills);
        const std::vector<std::string> sounds = soundPaths();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/boss_arrival"), kills);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sounds/area_cleared"), kills);
    }
    EXPECT_EQ(fadeSprite().alpha.changed.listenerCount(), 0u) << "the fade listener lasts one level change";
}

TEST_F(EnemySpawnerTest, LevelChangeFadesToBlackSavesAndClearsWithANewWave) {
    startBattle();
    bringBoss();
    const int saves = model().harnessRecord().saveCount;
    kill(*game->enemies[0]);
    ASSERT_TRUE(fadeShown());
    EXPECT_EQ(fadeSprite().alpha, 0);

    bool emptyAndZero = true;
    const auto fieldEmpty = [&] {
        // Once false the flag stays false, so a single bad frame during the fade is enough to
        // fail.
        emptyAndZero = emptyAndZero && game->enemies.empty() && spawner().getNumKillEnemies() == 0;
    };
    const double black = runUntil([&] {
        fieldEmpty();
        if (fadeSprite().alpha < 1) {
            EXPECT_EQ(model().harnessRecord().saveCount, saves) << "saved only once black";
        }
        return fadeSprite().alpha == 1;
    });
    EXPECT_NEAR(black, 1.6, kStep);
    EXPECT_EQ(model().harnessRecord().saveCount, saves + 1);
    EXPECT_EQ(model().harnessRecord().backgroundId, 1);

    const double clear = runUntil([&] {
        // Once the fade is gone the new wave already stands, so emptiness is checked only while it
        // is up.
        if (fadeShown()) fieldEmpty();
        return !fadeShown();
    });
    // Two measurements, each off by up to one step, hence the doubled tolerance.
    EXPECT_NEAR(black + clear, 3.2, 2 * kStep);
    EXPECT_TRUE(emptyAndZero) << "no enemy and a progress of 0 during the fade";
    EXPECT_EQ(fadeSprite().alpha, 0);
    EXPECT_EQ(game->enemies.size(), 3u);
    EXPECT_EQ(spawner().getNumKillEnemies(), 3);
    EXPECT_EQ(model().harnessRecord().saveCount, saves + 1);
}

TEST_F(EnemySpawnerTest, FadeTakesEveryTapDuringTheLevelChange) {
    startBattle();
    // A stage-sized probe over the battle: it sees every tap that the fade lets through.
    engine::Entity probe;
    probe.add<engine::FillSprite>(0x000000, stage::width, stage::height);
    int taps = 0;
    engine::Connection counting = imageOf(probe).pointerDown.connect([&](const engine::PointerEvent&) { ++taps; });
    // Added last, the probe lies over the battle; the fade has its own layer.
    game->gameLayer->addChild(probe);

    press(568, 320);
    EXPECT_EQ(taps, 1);
    bringBoss();
    kill(*game->enemies[0]);
    // No frame has run since the kill, so the fade is at alpha 0 here.
    press(568, 320);
    EXPECT_EQ(taps, 1) << "taken by the fade while still transparent";
    ASSERT_TRUE(runUntil([&] { return fadeSprite().alpha == 1; }) > 0);
    press(568, 320);
    EXPECT_EQ(taps, 1);
    ASSERT_TRUE(runUntil([&] { return !fadeShown(); }) > 0);
    press(568, 320);
    EXPECT_EQ(taps, 2);
}

TEST_F(EnemySpawnerTest, DetachedBattleLayerFreezesArrivalsAndTheTimer) {
    startBattle();
    // Fetched first, because a detached layer no longer has a parent to ask.
    engine::Entity& screenEntity = *game->gameLayer->parent();
    engine::Sprite& arriving = imageOf(*game->enemies[0]);
    const double sliding = arriving.x;
    game->gameLayer->detach();
    wait(2, kStep);
    EXPECT_EQ(arriving.x, sliding);
    screenEntity.addChild(*game->gameLayer, false);
    // The slide goes on from where it stopped instead of jumping ahead by the 2 s.
    wait(0.4, kStep);
    EXPECT_EQ(arriving.x, spawner().positions[0].x);

    kill(*game->enemies[0]);
    wait(0.5, kStep);
    game->gameLayer->detach();
    wait(5, kStep);
    EXPECT_EQ(game->enemies.size(), 2u);
    screenEntity.addChild(*game->gameLayer, false);
    // Half of the 1 s delay ran before the layer was detached; the 5 s do not count, so 0.5 s is
    // left.
    EXPECT_NEAR(runUntil([&] { return game->enemies.size() == 3; }), 0.5, kStep);
}

}  // namespace
