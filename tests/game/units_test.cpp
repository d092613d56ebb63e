#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_fixture.hpp"
#include "effects/damage_field.hpp"
#include "tutorial/tutorial_manager.hpp"
#include "units/heroes/gear_effect.hpp"
#include "units/heroes/heroes_factory.hpp"

namespace {

using Units = BattleFixture;

// Enough health to outlast the hits in these tests, yet small enough that whole-number damage is
// subtracted from a double exactly.
constexpr double kTough = 1e9;

TEST_F(Units, HeroFiresInTheFirstFrameAtOrAfterItsIntervalAndDropsTheExcess) {
    startBattle();
    Enemy& enemy = placeEnemy(kTough);
    Gun& gun = gunOf(hero(0));
    gun.elapsed = 0;
    const std::size_t before = soundPaths().size();
    // Frames of 0.7 s: 2.8 s is not enough, 3.5 s fires and restarts from 0, so the next shot is at 7.0 s.
    for (int i = 1; i <= 4; ++i) frame(0.7);
    EXPECT_EQ(enemy.health, kTough);
    EXPECT_EQ(soundPaths().size(), before);
    frame(0.7);
    EXPECT_LT(enemy.health, kTough);
    EXPECT_EQ(gun.elapsed, 0);
    // Hero 1's shot sounds twice: once from the shot, once from its gun.
    EXPECT_EQ(countSounds("sounds/shoot"), 2);
    const double afterFirst = enemy.health.toDouble();
    for (int i = 1; i <= 4; ++i) frame(0.7);
    EXPECT_EQ(enemy.health, afterFirst);
    frame(0.7);
    EXPECT_LT(enemy.health, afterFirst);
    EXPECT_EQ(countSounds("sounds/shoot"), 4);
}

TEST_F(Units, WithoutATargetNoGunFiresAndTimeKeepsCountingUntilOneArrives) {
    model().harnessRecord().tanks[1].isOpen = true;
    model().harnessRecord().tanks[2].isOpen = true;
    startBattle();
    wait(5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(gunOf(hero(i)).elapsed, 4.9);
        EXPECT_FALSE(gunOf(hero(i)).fireAnimation->visible);
    }
    EXPECT_TRUE(soundPaths().empty());
    EXPECT_EQ(textsShown(), 0);

    Enemy& enemy = placeEnemy(kTough);
    frame();
    // Every hero whose interval has passed fires in the frame the enemy arrives.
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(gunOf(hero(i)).elapsed, 0.02);
        EXPECT_TRUE(gunOf(hero(i)).fireAnimation->visible);
    }
    EXPECT_LT(enemy.health, kTough);
    // Hero 3's shot plays the hero's shoot sound and its machine gun's; of the five shoot sounds of the
    // frame, two start and the rest are merged into them.
    EXPECT_EQ(countSounds("sounds/shoot"), 2);
    EXPECT_EQ(countSounds("sounds/shoot_mashinegun"), 1);
}

TEST_F(Units, OneShotShowsOnePassOfTheFlash) {
    model().harnessRecord().tanks[2].isOpen = true;
    startBattle();
    placeEnemy(kTough);
    const engine::MovieSprite& cannon = *gunOf(hero(0)).fireAnimation;
    const engine::MovieSprite& machineGun = *gunOf(hero(1)).fireAnimation;
    wait(3);
    ASSERT_TRUE(cannon.visible);
    ASSERT_TRUE(machineGun.visible);
    // The machine gun's flash plays at speed 5: 0.2 s; the cannon's in 1 s.
    wait(0.25);
    EXPECT_FALSE(machineGun.visible);
    EXPECT_TRUE(machineGun.paused);
    EXPECT_TRUE(cannon.visible);
    wait(0.8);
    EXPECT_FALSE(cannon.visible);
    EXPECT_TRUE(cannon.paused);
}

TEST_F(Units, ACriticalShotDealsTheCritValueAloneAndShowsABadge) {
    startBattle();
    tank(0).damage = 4;
    tank(0).crit = 50;
    Enemy& enemy = placeEnemy(kTough);
    int criticals = 0;
    int normals = 0;
    for (int shot = 0; shot < 40; ++shot) {
        const double before = enemy.health.toDouble();
        const std::size_t badgesBefore = spritesOf("effects/crit", game().coinLayer.get()).size();
        ASSERT_TRUE(heroAI(0).fire(1000));
        const double dealt = (before - enemy.health).toDouble();
        const std::size_t badges = spritesOf("effects/crit", game().coinLayer.get()).size();
        if (dealt == 50) {
            ++criticals;
            EXPECT_EQ(badges, badgesBefore + 1);
            EXPECT_EQ(lastText(), "50");
        } else {
            ++normals;
            EXPECT_EQ(dealt, 4);
            EXPECT_EQ(badges, badgesBefore);
            EXPECT_EQ(lastText(), "4");
        }
    }
    EXPECT_GT(criticals, 0);
    EXPECT_GT(normals, 0);
}

TEST_F(Units, HitsLowerHealthAtFullPrecisionAndShowTheirText) {
    startBattle();
    struct Case {
        double amount;
        const char* text;
    };
    // A hero shows at least 1; an enemy rounds hits below 1000 halves up, and formats larger ones.
    for (const Case& c : {Case{0.18, "1"}, Case{2.5, "2"}, Case{40, "40"}}) {
        const double before = tank(0).currentHealth.toDouble();
        heroAI(0).setDamage(c.amount, true);
        EXPECT_DOUBLE_EQ(tank(0).currentHealth.toDouble(), before - c.amount);
        EXPECT_EQ(lastText(), c.text) << c.amount;
        // The flag is not looked at: a hero never shows a critical badge.
        EXPECT_TRUE(spritesOf("effects/crit").empty());
        const engine::TextSprite& text = *floatingTexts().back();
        EXPECT_GE(text.x, tank(0).x - 50);
        EXPECT_LE(text.x, tank(0).x + 50);
        EXPECT_GE(text.y, tank(0).y - 200);
        EXPECT_LE(text.y, tank(0).y - 150);
    }
    Enemy& enemy = placeEnemy(kTough, 1000, 240);
    for (const Case& c : {Case{2.5, "3"}, Case{2.4, "2"}, Case{0.18, "0"}, Case{1234.5, "1.2k"}}) {
        const double before = enemy.health.toDouble();
        enemy.setDamage(c.amount, false);
        EXPECT_EQ(enemy.health, before - c.amount);
        EXPECT_EQ(lastText(), c.text) << c.amount;
        const engine::TextSprite& text = *floatingTexts().back();
        EXPECT_GE(text.x, 1000 - 186);
        EXPECT_LE(text.x, 1000);
        EXPECT_GE(text.y, 220);
        EXPECT_LE(text.y, 260);
    }
}

TEST_F(Units, AProtectedHeroLosesNothingWhileTheEnemyGunStillFlashesAndSounds) {
    startBattle();
    // At area 1 an enemy's guns get 18 (0.6 of the boss damage 30), so this 1 percent gun deals 0.18.
    Enemy& enemy = placeEnemy(kTough, 1000, 240, 2);
    heroAI(0).isProtected = true;
    Gun& enemyGun = *testEnemy(0).gun->get<Gun>();
    ASSERT_DOUBLE_EQ(enemyGun.damage.toDouble(), 0.18);
    wait(2.05);
    EXPECT_TRUE(enemyGun.fireAnimation->visible);
    EXPECT_EQ(countSounds("sounds/shoot_mashinegun"), 1);
    EXPECT_EQ(enemy.entityGoal, &hero(0));
    EXPECT_EQ(tank(0).currentHealth, tank(0).health);
    EXPECT_EQ(textsShown(), 0);

    heroAI(0).isProtected = false;
    enemy.fire(enemyGun.damage);
    EXPECT_DOUBLE_EQ(tank(0).currentHealth.toDouble(), (tank(0).health - 0.18).toDouble());
    EXPECT_EQ(lastText(), "1");
}

TEST_F(Units, ADestroyedHeroIsRepairedFor15SecondsWhileEnemiesHoldFire) {
    startBattle();
    Enemy& enemy = placeEnemy(kTough, 1000, 240, 2);
    HeroAI& unit = heroAI(0);
    const std::vector<GearEffect*> gears = componentsUnder<GearEffect>(hero(0));
    ASSERT_EQ(gears.size(), 1U);
    const GearEffect& gear = *gears.front();
    const engine::Entity& gearEntity = *gear.owner();
    EXPECT_EQ(gear.movie->parent(), nullptr);

    unit.setDamage(tank(0).health + 5, false);
    EXPECT_TRUE(game().heroes.empty());
    EXPECT_EQ(unit.state, HeroAI::State::Repair);
    EXPECT_EQ(unit.visual->alpha, 0.5);
    EXPECT_EQ(tank(0).currentHealth, -5);

    Gun& enemyGun = *testEnemy(0).gun->get<Gun>();
    wait(7.5);
    EXPECT_EQ(gear.movie->parent(), &gearEntity);
    EXPECT_NEAR(unit.percentHealth, 0.5, 0.01);
    // Nobody to aim at: no shot, no sound, and the enemy's gun time runs on.
    EXPECT_GT(enemyGun.elapsed, 7);
    EXPECT_EQ(enemy.entityGoal, nullptr);
    EXPECT_EQ(countSounds("sounds/shoot_mashinegun"), 0);
    EXPECT_EQ(tank(0).currentHealth, -5);

    while (unit.state != HeroAI::State::Play && elapsed() < 20) frame();
    EXPECT_NEAR(unit.repairDelay, 15, 1.5 * kFrame);
    EXPECT_EQ(unit.visual->alpha, 1);
    ASSERT_EQ(game().heroes.size(), 1U);
    EXPECT_EQ(game().heroes[0], &hero(0));
    EXPECT_EQ(tank(0).currentHealth, tank(0).health);
    frame();
    EXPECT_EQ(gear.movie->parent(), nullptr);
    // The enemy fires at the returned hero at once, and the hero's own gun, whose time ran on, too.
    EXPECT_EQ(countSounds("sounds/shoot_mashinegun"), 1);
    EXPECT_LT(tank(0).currentHealth, tank(0).health);
    EXPECT_EQ(countSounds("sounds/shoot"), 2);
}

TEST_F(Units, AKillPaysAFiftiethOfBossHealthReadAfterTheSpawnersHandler) {
    startBattle();
    model().harnessRecord().bossHealth = 400;
    model().harnessRecord().money = 0;
    Enemy& enemy = placeEnemy(5, 1000, 240);
    int kills = 0;
    engine::Connection counted = enemy.eventKill.connect([&](engine::Entity* killed) {
        EXPECT_EQ(killed, testEnemy(0).entity.get());
        ++kills;
    });
    enemy.setDamage(10, false);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(game().enemies.empty());
    EXPECT_EQ(model().harnessRecord().money, 8);
    EXPECT_EQ(lastText(), "+8");
    const engine::TextSprite& coin = *floatingTexts().back();
    EXPECT_EQ(coin.x, 1000 - 186 / 2.0);
    EXPECT_EQ(coin.y, 240 - 96 / 2.0);
    const engine::Sprite& scrap = theSprite("tanks/scrap_small", *game().scrapLayer);
    EXPECT_EQ(scrap.x, 1000 - 140);
    EXPECT_EQ(scrap.y, 240 + 32);
    const engine::Sprite& explosion = theSprite("explosion", *game().rocketLayer);
    EXPECT_EQ(explosion.x, 1000 - 200);
    EXPECT_EQ(explosion.y, 240 - 50);
    EXPECT_EQ(countSounds("sounds/explosion"), 1);
    EXPECT_EQ(countSounds("sounds/coins"), 1);

    // A dead enemy takes no further hits and pays once.
    enemy.setDamage(10, false);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(model().harnessRecord().money, 8);

    Enemy& boss = placeEnemy(5, 1000, 200);
    boss.isBoss = true;
    engine::Connection spawner =
        boss.eventKill.connect([this](engine::Entity*) { model().harnessRecord().bossHealth *= 1.5; });
    boss.setDamage(10, false);
    EXPECT_EQ(model().harnessRecord().money, 8 + 12);
    EXPECT_EQ(lastText(), "+12");
    EXPECT_EQ(game().bigScrap->parent(), game().scrapLayer.get());
    EXPECT_EQ(spriteOf(*game().bigScrap).x, 1000 - 330);
    EXPECT_EQ(spriteOf(*game().bigScrap).y, 200 + 80);
    EXPECT_EQ(game().bigExplosion->parent(), game().rocketLayer.get());
    EXPECT_EQ(spriteOf(*game().bigExplosion).x, 1000 - 430);
    EXPECT_EQ(spriteOf(*game().bigExplosion).y, 200 - 100);
}

TEST_F(Units, ATapDealsAQuarterOfTheOpenTanksDamage) {
    struct Case {
        bool secondOpen;
        double expected;
    };
    for (const Case& c : {Case{true, 8}, Case{false, 1}}) {
        model().harnessRecord().tanks[0].damage = 4;
        model().harnessRecord().tanks[1].damage = 28;
        model().harnessRecord().tanks[1].isOpen = c.secondOpen;
        startBattle();
        heroAI(0).setDamage(tank(0).health, false);  // a tank in repair still counts
        Enemy& enemy = placeEnemy(kTough, 1000, 240);
        frame();  // the enemy's first frame, in which its tap handler starts listening
        int hurts = 0;
        engine::Connection listener = session().events.eventHurtEnemy.connect([&] { ++hurts; });
        const int knocks = countSounds("sounds/tap_hit");
        press(1000 - 90, 240 + 50);
        EXPECT_EQ(countSounds("sounds/tap_hit"), knocks + 1);
        EXPECT_EQ(kTough - enemy.health, c.expected);
        EXPECT_EQ(hurts, 1);
        // A tap is never critical, and it leaves one spark.
        EXPECT_EQ(lastText(), std::to_string(static_cast<int>(c.expected)));
        EXPECT_EQ(spritesOf("click", game().damageLayer.get()).size(), 1U);
    }
}

TEST_F(Units, ATapReachesTheEnemyThroughItsChildrenButNotThroughAFloatingText) {
    startBattle();
    Enemy& enemy = placeEnemy(kTough, 1000, 240, 2);
    // The machine gun's flash reaches 260 pixels left of the image's right edge, beyond the 186 of the image.
    press(1000 - 230, 240 + 20);
    EXPECT_EQ(enemy.health, kTough);
    wait(2.05);
    ASSERT_TRUE(testEnemy(0).gun->get<Gun>()->fireAnimation->visible);
    press(1000 - 230, 240 + 20);
    EXPECT_EQ(enemy.health, kTough - 1);

    game().textEffects->showDamage("8888", 1000 - 93, 270);
    int hurts = 0;
    engine::Connection listener = session().events.eventHurtEnemy.connect([&] { ++hurts; });
    press(1000 - 93, 280);
    EXPECT_EQ(enemy.health, kTough - 1);
    EXPECT_EQ(hurts, 0);
}

TEST_F(Units, AHeroIsBuiltAroundItsShadowWithGunAndBar) {
    startBattle();
    const engine::Entity& unit = hero(0);
    // The shadow with the tank on it, the gun's flash over them (hidden until it fires), then the health bar.
    EXPECT_EQ(assetsAttached(unit), (std::vector<std::string>{"tanks/shadow_small", "tanks/hero_1", "gun",
                                                              "gui/bars/hp_4", "gui/bars/hp_3"}));
    const auto& shadow = theSprite("tanks/shadow_small", unit);
    EXPECT_EQ(shadow.x, 350);
    EXPECT_EQ(shadow.y, 320);
    const auto& tankImage = *heroAI(0).visual;
    EXPECT_EQ(tankImage.assetName(), "tanks/hero_1");
    EXPECT_EQ(tankImage.anchorX, tankImage.naturalHeight() / 2);
    EXPECT_EQ(tankImage.anchorY, tankImage.naturalHeight());
    EXPECT_EQ(tankImage.x, 36);
    EXPECT_EQ(tankImage.y, shadow.naturalHeight() / 2);
    const auto& flash = *gunOf(unit).fireAnimation;
    EXPECT_EQ(flash.x, 350 + 30);
    EXPECT_EQ(flash.y, 320 - 126);
    EXPECT_EQ(flash.assetName(), "gun");
    const auto& bar = theSprite("gui/bars/hp_4", unit);
    EXPECT_EQ(bar.x, 350);
    EXPECT_EQ(bar.y, 340);
    EXPECT_EQ(heroAI(0).percentHealth, 1);
}

}  // namespace
