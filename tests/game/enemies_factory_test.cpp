/*
 * Checks the units that EnemiesFactory builds, straight from the factory and without starting a
 * battle. Whole tanks and bosses are compared by image, component order, health bar and guns;
 * single guns are compared with rows of ExpectedGun through expectGun(). Order matters, because
 * the helpers list components and children as the entity visits them and the tests compare whole
 * vectors. The two kinds of unit differ in their bar: a tank carries it as a component, a boss as
 * its first child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/image_sprite.hpp"
#include "engine/display/movie_sprite.hpp"
#include "gui/progress_bar.hpp"
#include "support/game_fixture.hpp"
#include "units/enemies/click_hurt.hpp"
#include "units/enemies/enemies_factory.hpp"
#include "units/enemies/enemy.hpp"
#include "weapons/gun.hpp"

namespace {

using EnemiesFactoryTest = GameFixture;

std::vector<std::string> componentNames(const engine::Entity& entity) {
    std::vector<std::string> names;
    entity.forEachComponent([&](const engine::Component& c) { names.emplace_back(c.typeName()); });
    return names;
}

std::vector<engine::Entity*> childrenOf(const engine::Entity& entity) {
    std::vector<engine::Entity*> children;
    entity.forEachChild([&](engine::Entity& child) { children.push_back(&child); });
    return children;
}

// With the anchor at 0, a scaleX of -1 flips the image about its left edge, so it extends to the
// left of its x.
void expectMirroredImage(const engine::Entity& entity, const std::string& path) {
    const auto* image = entity.get<engine::ImageSprite>();
    // A failed ASSERT leaves only this helper, before the null pointer is read; the calling test
    // goes on.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->assetName(), path);
    EXPECT_EQ(image->scaleX, -1);
    EXPECT_EQ(image->scaleY, 1);
    EXPECT_EQ(image->anchorX, 0);
    EXPECT_EQ(image->anchorY, 0);
}

void expectBar(const ProgressBar& bar, const engine::ImageSprite& image, const Enemy& enemy,
               const std::string& back, const std::string& front) {
    EXPECT_EQ(bar.backLine.assetName(), back);
    EXPECT_EQ(bar.frontLine.assetName(), front);
    // The bar sits at the middle of the image's bottom edge, in unscaled image pixels.
    EXPECT_EQ(bar.x, image.naturalWidth() / 2);
    EXPECT_EQ(bar.y, image.naturalHeight());
    // Addresses are compared, not values: two enemies at full health have equal percentages, but
    // the bar must follow its own.
    EXPECT_EQ(&bar.percent, &enemy.percentHealth);
}

// One gun as it should come out of the factory.
struct ExpectedGun {
    // Also selects the animation speed and the sound that expectGun() expects.
    std::string movie;
    double interval;
    double damagePercent;
    double x, y;
    double rotation;
    double scale;
};

void expectGun(const engine::Entity& gun, const ExpectedGun& expected) {
    const Gun* g = gun.get<Gun>();
    const auto* movie = gun.get<engine::MovieSprite>();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(movie, nullptr);
    // The movie name stands for the kind of gun: "machineGun" expects speed 5 and its own sound,
    // any other name speed 1 and the common shot sound.
    const bool machineGun = expected.movie == "machineGun";
    EXPECT_EQ(movie->assetName(), expected.movie);
    EXPECT_EQ(movie->speed, machineGun ? 5 : 1);
    EXPECT_EQ(g->sound->path(), machineGun ? "sounds/shoot_mashinegun" : "sounds/shoot");
    EXPECT_EQ(g->fireRate, expected.interval);
    EXPECT_EQ(g->damagePercent, expected.damagePercent);
    EXPECT_EQ(movie->x, expected.x);
    EXPECT_EQ(movie->y, expected.y);
    EXPECT_EQ(movie->rotation, expected.rotation);
    EXPECT_EQ(movie->scaleX, expected.scale);
    EXPECT_EQ(movie->scaleY, expected.scale);
}

TEST_F(EnemiesFactoryTest, EnemyIsAMirroredTankWithBarUnitTapAndItsGuns) {
    // Indexed by type - 1; type 2 is the one tank with two guns.
    constexpr int kGunsPerType[] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int type = 1; type <= 11; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        EnemyBundle made = EnemiesFactory::createEnemy(pack(), type);
        const engine::Entity& entity = *made.entity;
        expectMirroredImage(entity, "tanks/tank_" + std::to_string(type));
        EXPECT_EQ(componentNames(entity),
                  (std::vector<std::string>{"ImageSprite", "ProgressBar", "Enemy", "ClickHurt"}));
        const Enemy& enemy = *entity.get<Enemy>();
        EXPECT_FALSE(enemy.isBoss);
        expectBar(*entity.get<ProgressBar>(), *entity.get<engine::ImageSprite>(), enemy, "gui/bars/hp_4",
                  "gui/bars/hp_3");

        // The bundle's children are the guns alone, since the bar is a component of the tank
        // itself.
        ASSERT_EQ(made.children.size(), static_cast<std::size_t>(kGunsPerType[type - 1]));
        EXPECT_EQ(childrenOf(entity), enemy.weapons) << "the guns are the children, in table order";
        for (const auto& gun : made.children) EXPECT_EQ(gun->get<Gun>()->damagePercent, 1);
    }
}

TEST_F(EnemiesFactoryTest, EnemyGunsFollowTheirTypes) {
    // Type 2 appears twice because its guns differ in interval, 1.5 against 1.7, and in height,
    // -40 against -16.
    const struct {
        int type;
        std::size_t index;
        ExpectedGun gun;
    } cases[] = {
        {1, 0, {"machineGun", 2, 1, 120, -4, 0, 1}}, {2, 0, {"gun", 1.5, 1, 100, -40, 0, 1}},
        {2, 1, {"gun", 1.7, 1, 100, -16, 0, 1}},     {7, 0, {"gun", 1.4, 1, 40, -40, 0, 1}},
        {10, 0, {"machineGun", 2, 1, 95, -2, 0, 1}}, {11, 0, {"gun", 1.4, 1, 110, -40, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " gun " + std::to_string(c.index));
        auto guns = EnemiesFactory::getWeapons(pack(), c.type);
        // Stops the test before an index past the end is read.
        ASSERT_GT(guns.size(), c.index);
        expectGun(*guns[c.index], c.gun);
    }
}

TEST_F(EnemiesFactoryTest, BossHasItsBarEntityFirstThenItsGuns) {
    constexpr std::size_t kGunsPerBoss[] = {4, 4, 3, 4, 3};
    for (int boss = 1; boss <= 5; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss));
        EnemyBundle made = EnemiesFactory::createBoss(pack(), boss);
        const engine::Entity& entity = *made.entity;
        expectMirroredImage(entity, "tanks/boss_" + std::to_string(boss));
        EXPECT_EQ(componentNames(entity), (std::vector<std::string>{"ImageSprite", "Enemy", "ClickHurt"}));
        const Enemy& enemy = *entity.get<Enemy>();
        EXPECT_TRUE(enemy.isBoss);

        const std::vector<engine::Entity*> children = childrenOf(entity);
        // One more child than guns, for the bar: boss 1 has 4 + 1 = 5.
        ASSERT_EQ(children.size(), kGunsPerBoss[boss - 1] + 1);
        EXPECT_EQ(componentNames(*children[0]), std::vector<std::string>{"ProgressBar"});
        expectBar(*children[0]->get<ProgressBar>(), *entity.get<engine::ImageSprite>(), enemy, "gui/boss/hp_back",
                  "gui/boss/hp_front");
        // Skipping the bar leaves the guns, which must be the same entities in the same order as
        // enemy.weapons.
        EXPECT_EQ(std::vector<engine::Entity*>(children.begin() + 1, children.end()), enemy.weapons);
        EXPECT_EQ(made.children.size(), children.size()) << "the bundle owns every child";
    }
}

TEST_F(EnemiesFactoryTest, BossGunsCarryDamageRotationAndScale) {
    // The inner values follow ExpectedGun's order: gun 1 of boss 1 has interval 1.6, damage
    // percent 10, position (250, 62), rotation -30 and scale 0.6.
    const struct {
        int boss;
        std::size_t index;
        ExpectedGun gun;
    } cases[] = {
        {1, 0, {"gun", 2, 20, 130, -8, 0, 1}},        {1, 1, {"gun", 1.6, 10, 250, 62, -30, 0.6}},
        {1, 3, {"machineGun", 1, 10, 94, -10, 0, 1}}, {2, 0, {"gun", 2.8, 25, 130, -18, -30, 1.5}},
        {2, 3, {"gun", 1.8, 12, 200, 50, -30, 0.6}},  {3, 2, {"gun", 1.6, 18, 140, 0, -30, 1}},
        {4, 2, {"gun", 2.4, 10, 220, -30, -15, 1}},   {4, 3, {"machineGun", 1, 10, 284, 85, 0, 1}},
        {5, 0, {"gun", 2, 30, 230, -16, 0, 1}},       {5, 2, {"gun", 1.4, 10, 164, 40, -30, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("boss " + std::to_string(c.boss) + " gun " + std::to_string(c.index));
        auto guns = EnemiesFactory::getBossWeapons(pack(), c.boss);
        ASSERT_GT(guns.size(), c.index);
        expectGun(*guns[c.index], c.gun);
    }
}

TEST_F(EnemiesFactoryTest, UnknownNumbersHaveNoGuns) {
    // 6 is just past the five bosses but is a valid tank type, so it is missing from the second
    // loop.
    for (int number : {0, 6, 12, -1}) {
        EXPECT_TRUE(EnemiesFactory::getBossWeapons(pack(), number).empty()) << number;
    }
    for (int number : {0, 12, -1}) {
        EXPECT_TRUE(EnemiesFactory::getWeapons(pack(), number).empty()) << number;
    }
}

}  // namespace
