/*
 * Runs the three battle skills, the rocket barrage, the repair and the protecting field, in a real
 * battle advanced frame by frame. A barrage takes rockets from a pool and puts them on the rocket
 * layer, where each one falls, explodes, hurts the enemies on the field and goes back to its pool.
 * The tests follow that cycle through counted sounds, the layer's children and the pools' free
 * counts. Heroes are disarmed where a loss of health must come from rockets alone. Repair and
 * field effects are followed in the same way on the tanks that carry them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_fixture.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/core/random.hpp"
#include "units/skills/field_skill.hpp"
#include "units/skills/repair_skill.hpp"
#include "units/skills/rocket.hpp"
#include "units/skills/rocket_skill.hpp"

namespace {

// Serves both as a health that the tests' hits cannot use up and as a damage that destroys an
// enemy at once.
constexpr double kTough = 1e9;

class Skills : public BattleFixture {
protected:
    RocketSkill& skill() { return *game().rocketSkill; }
    // The skill is attached to the rocket layer while it works and is kept in idleRocketSkill
    // otherwise, so its owner tells which state it is in.
    bool barrageRuns() { return skill().owner() == game().rocketLayer.get(); }

    // Rockets now falling on rocketLayer.
    std::vector<Rocket*> rocketsInFlight() {
        std::vector<Rocket*> rockets;
        for (engine::Entity* child : children(*game().rocketLayer))
            if (Rocket* rocket = child->get<Rocket>()) rockets.push_back(rocket);
        return rockets;
    }
    int explosionsShown() {
        int n = 0;
        // The comparison adds 1 for each child that is an effect, which leaves the falling rockets
        // out of the count.
        for (engine::Entity* child : children(*game().rocketLayer)) n += child->get<PoolableEffect>() != nullptr;
        return n;
    }

    // A rocket of the skill's pool launched by hand towards (x, y).
    Rocket& launch(double x, double y) {
        // Goes around the skill, so there is one rocket with a known target. The order matters:
        // init places the rocket before it joins the layer and is drawn or moved.
        engine::Entity& entity = skill().poolRockets.take();
        Rocket& rocket = *entity.get<Rocket>();
        rocket.init(x, y);
        game().rocketLayer->addChild(entity);
        return rocket;
    }

    // The heroes' own shots leave the enemies alone, so that every hit on them is a rocket's.
    void disarmHeroes() {
        // The tests call this before startBattle, so the battle begins with the tanks already
        // harmless.
        for (TankData& tank : model().harnessRecord().tanks) tank.damage = tank.crit = 0;
    }
};

// A frame length and the number of rockets that a whole barrage launches at that length.
struct BarrageCase {
    double dt;
    int rockets;
};

// GoogleTest finds this by its name and parameter type, and uses it to describe the case in its
// output.
void PrintTo(const BarrageCase& c, std::ostream* out) { *out << "frames of " << c.dt << " s"; }

class BarrageAtFrameRate : public Skills, public ::testing::WithParamInterface<BarrageCase> {};

// A rocket is due each half second from 0 to 14.5 s, which makes 30. Long frames launch fewer, as
// a frame starts one at most: frames of 0.7 s fit 21 times before 15 s, and with frames of 1 s the
// fifteenth ends the barrage, which leaves 14.
TEST_P(BarrageAtFrameRate, StartsOneRocketAtOnceAndAtMostOnePerFrameThenHandsItselfBackAt15s) {
    const BarrageCase c = GetParam();
    startBattle();
    game().rocketSkillOn();
    ASSERT_TRUE(barrageRuns());
    frame(c.dt);
    EXPECT_EQ(countSounds("sounds/rocket_fall"), 1);

    double time = c.dt;
    while (barrageRuns()) {
        // A second press while it runs changes nothing.
        game().rocketSkillOn();
        frame(c.dt);
        time += c.dt;
        // Stops the loop if the barrage never ends. The end may come up to one frame late, since
        // time moves in steps of dt.
        ASSERT_LE(time, 15 + c.dt + 1e-9);
    }
    EXPECT_GE(time, 15 - 1e-9);
    EXPECT_EQ(countSounds("sounds/rocket_fall"), c.rockets);
    EXPECT_EQ(game().idleRocketSkill.get(), &skill());
    // Both clocks must be back at zero, or the next barrage would begin partway through.
    EXPECT_EQ(skill().workDelay, 0);
    EXPECT_EQ(skill().nextRocketTime, 0);

    // The last rockets may still be in the air when the skill ends, so they and their explosions
    // get another second.
    wait(1, c.dt);
    EXPECT_TRUE(rocketsInFlight().empty());
    EXPECT_EQ(countSounds("sounds/explosion"), c.rockets);
    // With as many free rockets as the pool holds, none has been lost on the way.
    EXPECT_EQ(skill().poolRockets.freeCount(), skill().poolRockets.size());
}

INSTANTIATE_TEST_SUITE_P(Skills, BarrageAtFrameRate,
                         ::testing::Values(BarrageCase{1.0 / 60, 30}, BarrageCase{1.0 / 30, 30},
                                           BarrageCase{0.25, 30}, BarrageCase{0.7, 21}, BarrageCase{1, 14}));

TEST_F(Skills, BarrageDrawsEndPointsFromTheSeededSourceXFirst) {
    startBattle();
    constexpr std::uint64_t kBarrageSeed = 987;
    // Two generators with the same seed give the same sequence, so `expected` foretells each draw
    // as long as nothing else draws from the engine's source.
    engine().random().reseed(kBarrageSeed);
    engine::Random expected(kBarrageSeed);
    game().rocketSkillOn();
    // With no enemy on the field the rockets make the only draws; every launch is seen on its first frame.
    for (int launched = 0; launched < 30;) {
        frame();
        for (Rocket* rocket : rocketsInFlight()) {
            // A rocket starts at -90 and falls 10 a frame, so it is at -80 on its first frame and
            // lower on later ones. Skipping those counts each rocket once and keeps the draws in
            // step.
            if (rocket->sprite->y > -90 + 10 + 1e-9) continue;
            // index(601) gives 0 to 600, so x runs from 500 to 1100 with both ends included, and
            // index(301) puts y between 120 and 420. Swapping these two lines would give each draw
            // to the wrong axis.
            const double x = 500 + expected.index(601);
            const double y = 120 + expected.index(301);
            EXPECT_EQ(rocket->endX, x);
            EXPECT_EQ(rocket->endY, y);
            EXPECT_TRUE(x >= 500 && x <= 1100 && y >= 120 && y <= 420);
            ++launched;
        }
    }
}

TEST_F(Skills, RocketsInFlightFallOnAfterTheSkillHasEnded) {
    startBattle();
    // The barrage's last tenth of a second: one rocket, which outlives the skill.
    skill().workDelay = skill().nextRocketTime = 14.9;
    game().rocketSkillOn();
    frame();
    ASSERT_EQ(rocketsInFlight().size(), 1U);
    Rocket& last = *rocketsInFlight()[0];
    // The clock stood at 14.9 and has had one frame, so another 0.1 s takes it past 15 and ends
    // the skill while the rocket is still falling.
    wait(0.1);
    EXPECT_FALSE(barrageRuns());
    ASSERT_NE(last.owner()->parent(), nullptr);
    const double y = last.sprite->y;
    frame();
    EXPECT_GT(last.sprite->y, y);
    wait(1);
    EXPECT_EQ(last.owner()->parent(), nullptr);
    EXPECT_EQ(countSounds("sounds/explosion"), 1);
}

TEST_F(Skills, RocketFallsDiagonallyFromAboveTheStageAndExplodesWhereItsYReachesTheEnd) {
    disarmHeroes();
    startBattle();
    Enemy& enemy = placeEnemy(100);
    Rocket& rocket = launch(500, 120);
    EXPECT_EQ(rocket.sprite->x, 250);
    EXPECT_EQ(rocket.sprite->y, -90);
    EXPECT_EQ(rocket.sprite->rotation, 45);
    EXPECT_EQ(rocket.sprite->anchorX, 0);
    EXPECT_EQ(rocket.sprite->anchorY, 0);
    EXPECT_FALSE(rocket.sprite->pointerEnabled);
    EXPECT_EQ(soundPaths(), std::vector<std::string>{"sounds/rocket_fall"});

    frame();
    // Ten units a frame on both axes, which is 600 a second along the 45 degree line.
    EXPECT_NEAR(rocket.sprite->x, 260, 1e-9);
    EXPECT_NEAR(rocket.sprite->y, -80, 1e-9);
    while (rocket.owner()->parent()) {
        // Being in flight does no harm: the enemy must keep its full health until the rocket has
        // gone from the layer.
        ASSERT_EQ(enemy.health, 100);
        frame();
    }
    ASSERT_EQ(explosionsShown(), 1);
    const engine::Sprite& explosion = theSprite("explosion", *game().rocketLayer);
    // The fall from -90 to 120 is 210 units, or 21 frames, and x moves as far, from 250 to 460.
    // The rocket stops by its y and so never reaches x 500. The tolerance of 10 allows for one
    // more frame when rounding leaves y just short of 120.
    EXPECT_NEAR(explosion.x, 460, 10);
    EXPECT_NEAR(explosion.y, 120, 10);
    EXPECT_GE(explosion.y, 120);
    EXPECT_LT(explosion.x, 500);
    EXPECT_EQ(countSounds("sounds/explosion"), 1);
    EXPECT_EQ(skill().poolRockets.freeCount(), 20);
    // A tenth of the area's boss damage (30), never critical.
    EXPECT_EQ(enemy.health, 97);
    EXPECT_EQ(lastText(), "3");

    wait(1);
    EXPECT_EQ(explosionsShown(), 0);
    EXPECT_EQ(skill().poolExplosions.freeCount(), 20);
}

TEST_F(Skills, RocketThatKillsTheFirstOfThreeEnemiesStillHitsTheOtherTwo) {
    disarmHeroes();
    startBattle();
    // Its health of 2 is below the rocket's damage of 3, so it leaves the list of enemies while
    // the same explosion still has two to hit. A loop upset by that removal would skip one of
    // them, and 47 would not be left on both.
    Enemy& first = placeEnemy(2, 700, 120);
    Enemy& second = placeEnemy(50, 900, 240);
    Enemy& third = placeEnemy(50, 1100, 360);
    const double money = model().harnessRecord().money.toDouble();
    launch(500, 120);
    // The fall takes 21 frames, about 0.35 s, so the explosion is still showing when the checks
    // run.
    wait(0.5);
    EXPECT_LE(first.health, 0);
    EXPECT_EQ(second.health, 47);
    EXPECT_EQ(third.health, 47);
    EXPECT_EQ(game().enemies.size(), 2U);
    EXPECT_GT(model().harnessRecord().money, money);
    // The rocket's explosion and the wreck's, both from the one pool.
    EXPECT_EQ(explosionsShown(), 2);
    EXPECT_EQ(countSounds("sounds/explosion"), 2);
}

TEST_F(Skills, RocketsOverAnEmptyFieldDuringALevelChangeExplodeAndHitTheNextWave) {
    disarmHeroes();
    // Enemies that only the test's own hits destroy.
    model().harnessRecord().bossHealth = 1e5;
    GameScreen& screen = startBattle(true);
    screen.enemySpawner->enemiesCounter = 50;
    // A copy is needed because destroying an enemy removes it from screen.enemies, the very list
    // that would be walked.
    const std::vector<engine::Entity*> wave = screen.enemies;
    for (engine::Entity* enemy : wave) enemy->get<Enemy>()->setDamage(kTough, false);
    wait(1.1);
    ASSERT_EQ(screen.enemies.size(), 1U);
    ASSERT_TRUE(screen.enemies[0]->get<Enemy>()->isBoss);
    screen.enemies[0]->get<Enemy>()->setDamage(kTough, false);
    ASSERT_TRUE(screen.enemies.empty());
    ASSERT_NE(screen.fade->parent(), nullptr);
    // The wrecks have already made this sound, so rockets are counted from here on.
    const int explosionsBefore = countSounds("sounds/explosion");

    screen.rocketSkillOn();
    // Rockets start at 0, 0.5 and so on to 2.5 s, which makes six. The longest fall, 510 units,
    // takes 0.85 s, so the one launched at 2.0 has landed by 2.9, while the sixth may still be
    // falling. That is why five explosions are enough.
    wait(2.9);
    EXPECT_TRUE(screen.enemies.empty());
    EXPECT_EQ(countSounds("sounds/rocket_fall"), 6);
    EXPECT_GE(countSounds("sounds/explosion") - explosionsBefore, 5);

    wait(13);
    ASSERT_EQ(screen.enemies.size(), 3U);
    // The new area's boss damage is 45: each rocket that found the new wave took 4.5.
    for (engine::Entity* entity : screen.enemies) {
        const Enemy& enemy = *entity->get<Enemy>();
        // Lost health divided by the damage of one rocket gives the number of hits: 13.5 lost
        // would be 3. A result that is not whole would mean damage from some other source or of
        // the wrong size.
        const double rocketsTaken = ((enemy.startHealth - enemy.health) / 4.5).toDouble();
        EXPECT_GT(rocketsTaken, 0);
        EXPECT_NEAR(rocketsTaken, std::round(rocketsTaken), 1e-9);
    }
}

TEST_F(Skills, BarrageStandsStillWhileTheBattleLayerIsOut) {
    startBattle();
    game().rocketSkillOn();
    wait(0.2);
    const double workDelay = skill().workDelay;
    ASSERT_EQ(rocketsInFlight().size(), 1U);
    Rocket& rocket = *rocketsInFlight()[0];
    const double y = rocket.sprite->y;
    // Taking the layer out of the tree stops the updates below it, for the barrage's clock as well
    // as for the rocket.
    game().gameLayer->detach();
    wait(5);
    EXPECT_EQ(skill().workDelay, workDelay);
    EXPECT_EQ(rocket.sprite->y, y);
    // The barrage goes on from where it stood, so the next frame must move both the rocket and the
    // clock again.
    game().owner()->addChild(*game().gameLayer, false);
    frame();
    EXPECT_GT(rocket.sprite->y, y);
    EXPECT_GT(skill().workDelay, workDelay);
}

TEST_F(Skills, FullBarrageMakesNoNewObjectsOncePoolsAreWarm) {
    disarmHeroes();
    startBattle();
    // Enemies this tough outlive both barrages, so no wreck or new wave adds objects of its own to
    // the count.
    for (double y : {120, 240, 360}) placeEnemy(kTough, 1000, y);
    game().rocketSkillOn();
    // The first full round fills the pools, and the wait of 6 s below lets the five-second effects
    // finish and return.
    wait(16);
    game().repairSkillOn();
    game().fieldSkillOn();
    wait(6);
    ASSERT_FALSE(barrageRuns());

    // The 30 s save falls within the barrage below; a store's first save makes its entries, like a pool's first
    // objects.
    model().save();

    // Every entity made takes the next id, so two probes a barrage apart tell whether anything was made.
    const auto probe = std::make_unique<engine::Entity>();
    // Opened after the probe is made, since making the probe allocates memory itself.
    const testsupport::AllocationScope allocations;
    game().rocketSkillOn();
    game().repairSkillOn();
    game().fieldSkillOn();
    wait(16);
    EXPECT_EQ(allocations.count(), 0U);
    // The new entity gets the id right after the probe's if none was made in between. It comes
    // after the allocation check because it would count as well.
    EXPECT_EQ(engine::Entity().id(), probe->id() + 1);
    EXPECT_EQ(skill().poolRockets.size(), 20);
    EXPECT_EQ(skill().poolExplosions.size(), 20);
    EXPECT_EQ(game().poolRepairSkill->size(), 3);
    EXPECT_EQ(game().poolFieldSkill->size(), 3);
    // Two barrages of 30 rockets each, which also shows that the second one really ran in full.
    EXPECT_EQ(countSounds("sounds/rocket_fall"), 60);
}

struct RepairCase {
    double from;
    double expected;
    double tolerance;
};

// Eight percent of 30 is 2.4 a second, or 12 in five seconds. A tank at 10 therefore reaches 22,
// while one at 28 would reach 40 and is stopped at 30.
TEST_F(Skills, RepairHealsEightPercentASecondForFiveSecondsNeverAboveFull) {
    // A frame's heal is 8 % of 30 over 60 frames: 0.04.
    for (const RepairCase& c : {RepairCase{10, 22, 0.04}, RepairCase{28, 30, 0}}) {
        SCOPED_TRACE(c.from);
        GameScreen& screen = startBattle();
        ASSERT_EQ(tank(0).health, 30);
        tank(0).currentHealth = c.from;
        screen.repairSkillOn();
        double highest = c.from;
        for (int i = 0; i < 5 * 60; ++i) {
            frame();
            // The peak is followed on each frame, so a value that rose above full and was cut back
            // later would still be caught.
            highest = std::max(highest, tank(0).currentHealth.toDouble());
        }
        // One frame past the five seconds, for the effect to notice that its time is up and go
        // back to the pool.
        frame();
        EXPECT_NEAR(tank(0).currentHealth.toDouble(), c.expected, c.tolerance);
        EXPECT_LE(highest, 30);
        EXPECT_EQ(screen.poolRepairSkill->freeCount(), 3);
        EXPECT_EQ(effectsOn(0), std::vector<std::string>{});
        const double healed = tank(0).currentHealth.toDouble();
        wait(1);
        EXPECT_EQ(tank(0).currentHealth, healed);
    }
}

TEST_F(Skills, TankDestroyedUnderItsRepairLosesTheEffectAtOnceAndStaysDestroyed) {
    GameScreen& screen = startBattle();
    tank(0).currentHealth = 10;
    screen.repairSkillOn();
    wait(1);
    engine::Entity& effect = *theSprite("repairSkill", *heroAI(0).visual->owner()).owner();
    // The fatal hit leaves less than one frame's heal below zero.
    heroAI(0).setDamage(tank(0).currentHealth + 0.01, false);
    // The hit does not end the repair state itself, so it is the next frame that must deal with
    // the destroyed tank.
    ASSERT_EQ(heroAI(0).state, HeroAI::State::Repair);
    frame();
    EXPECT_EQ(effect.parent(), nullptr);
    EXPECT_EQ(screen.poolRepairSkill->freeCount(), 3);
    // The effect goes back to the pool halfway through its time, so its clock must be cleared for
    // the next tank that gets it.
    EXPECT_EQ(effect.get<RepairSkill>()->delay, 0);
    EXPECT_NEAR(tank(0).currentHealth.toDouble(), -0.01, 1e-9);
    wait(5);
    EXPECT_NEAR(tank(0).currentHealth.toDouble(), -0.01, 1e-9);
}

TEST_F(Skills, ProtectedTankLosesNothingForFiveSecondsAndTakesHitsAfter) {
    disarmHeroes();
    GameScreen& screen = startBattle();
    placeEnemy(kTough, 1000, 240, 0.2);
    screen.fieldSkillOn();
    // Pressing the skill does not protect the tank yet: that comes with the effect's first update
    // on the next frame.
    EXPECT_FALSE(heroAI(0).isProtected);
    frame();
    EXPECT_TRUE(heroAI(0).isProtected);
    const auto shotsBefore = countSounds("sounds/shoot_mashinegun");
    // Counting from 1 takes in the frame already run, so the tank is watched for 300 frames, the
    // full five seconds. The frame after the loop takes the protection away.
    for (int i = 1; i < 5 * 60; ++i) {
        frame();
        ASSERT_EQ(tank(0).currentHealth, 30) << "frame " << i;
    }
    frame();
    EXPECT_FALSE(heroAI(0).isProtected);
    EXPECT_EQ(screen.poolFieldSkill->freeCount(), 3);
    EXPECT_EQ(effectsOn(0), std::vector<std::string>{});
    // The enemy fired all along; its shots simply did nothing.
    EXPECT_GE(countSounds("sounds/shoot_mashinegun") - shotsBefore, 20);
    wait(0.5);
    EXPECT_LT(tank(0).currentHealth, 30);
}

TEST_F(Skills, RepairAndFieldWorkOnFightingTanksOnlyAndTheirEffectsPlayOverThem) {
    for (TankData& tank : model().harnessRecord().tanks) tank.isOpen = true;
    GameScreen& screen = startBattle();
    // Destroys the middle tank before the skills are used, so it is open but no longer fighting
    // and both skills must pass it over.
    heroAI(1).setDamage(tank(1).health, false);
    tank(0).currentHealth = tank(0).health / 2;
    tank(2).currentHealth = tank(2).health / 2;
    // Kept because the hit need not leave exactly zero, and even a small heal would change this
    // value.
    const double destroyedAt = tank(1).currentHealth.toDouble();
    screen.repairSkillOn();
    screen.fieldSkillOn();
    wait(0.5);
    for (int fighting : {0, 2}) {
        EXPECT_GT(tank(fighting).currentHealth, tank(fighting).health / 2);
        EXPECT_TRUE(heroAI(fighting).isProtected);
        const engine::Entity& tankImage = *heroAI(fighting).visual->owner();
        EXPECT_EQ(effectsOn(fighting), (std::vector<std::string>{"repairSkill", "fieldSkill"}));
        // The cast is unchecked and relies on the repair effect being drawn by a movie sprite. The
        // address comparison with repair.movie below confirms that it is the same object.
        const auto& repairMovie = static_cast<const engine::MovieSprite&>(theSprite("repairSkill", tankImage));
        const RepairSkill& repair = *repairMovie.owner()->get<RepairSkill>();
        // Effects come from a pool, so each must be tied to the tank it now lies on, both to its
        // unit and to its data, or it would heal another one.
        EXPECT_EQ(repair.unit, &heroAI(fighting));
        EXPECT_EQ(&repair.data->record(), &tank(fighting));
        EXPECT_EQ(repair.movie, &repairMovie);
        EXPECT_GT(repairMovie.frame(), 0);
        EXPECT_EQ(theSprite("fieldSkill", tankImage).owner()->get<FieldSkill>()->unit, &heroAI(fighting));
    }
    EXPECT_EQ(tank(1).currentHealth, destroyedAt);
    EXPECT_FALSE(heroAI(1).isProtected);
    EXPECT_EQ(effectsOn(1), std::vector<std::string>{});
}

}  // namespace
