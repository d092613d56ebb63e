/*
 * Checks the short-lived visuals of a battle: their frames, movement, lifetime and return for
 * reuse. Each test calls startBattle() first, then triggers an effect, finds its entity by text or
 * asset name, moves game time on and reads the live sprite. An effect is over when its entity has
 * no parent; for pooled effects the free count shows that it came back. Several waits fall just
 * before and just after an expected end, so a changed duration fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "battle_fixture.hpp"
#include "effects/big_explosion.hpp"
#include "effects/damage_field.hpp"
#include "effects/effect_crit.hpp"
#include "effects/effects_factory.hpp"
#include "effects/poolable_effect.hpp"
#include "units/scraps.hpp"

namespace {

using Effects = BattleFixture;

TEST_F(Effects, TheLibraryHoldsTheNineAnimationsAndRefusesAnyOther) {
    startBattle();
    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{"machineGun", 3}, Case{"gun", 25}, Case{"repairSkill", 30}, Case{"fieldSkill", 41},
                          Case{"explosion", 19}, Case{"gear", 20}, Case{"click", 4}, Case{"finger", 20},
                          Case{"big_explosion", 19}}) {
        const auto movie = EffectsFactory::createEffect(pack(), c.name);
        EXPECT_EQ(movie->frameCount(), c.frames) << c.name;
        EXPECT_EQ(movie->frame(), 0) << c.name;
        EXPECT_EQ(movie->assetName(), c.name);
    }
    // File numbers start at 1 and carry no leading zeros, while the vector starts at 0: frames[9]
    // is gun_10.
    const auto frames = EffectsFactory::makeFlipbook(pack(), "effects/gun/gun_", 25);
    ASSERT_EQ(frames.size(), 25U);
    EXPECT_EQ(frames[0]->path, "effects/gun/gun_1");
    EXPECT_EQ(frames[9]->path, "effects/gun/gun_10");
    EXPECT_EQ(frames[24]->path, "effects/gun/gun_25");
    // Names are matched by case: "gun" gives 25 frames, while "Gun" throws instead of returning an
    // empty movie.
    EXPECT_THROW(EffectsFactory::createEffect(pack(), "Gun"), std::runtime_error);
}

TEST_F(Effects, ADamageTextRisesSixtyPixelsAndGoesHomeAfterPointSixSeconds) {
    startBattle();
    DamageField& field = *game().textEffects;
    field.showDamage("12", 400, 300);
    engine::Entity& text = *theText("12", *game().coinLayer).owner();
    EXPECT_EQ(spriteOf(text).y, 300);
    // Half of 0.6 s gives half of the 60 pixel rise: 300 - 30 = 270.
    wait(0.3);
    EXPECT_NEAR(spriteOf(text).y, 270, 1.5);
    EXPECT_EQ(text.parent(), game().coinLayer.get());
    // 0.3 + 0.28 = 0.58 s is still inside the life of the text; the next 0.04 s brings it to 0.62
    // s, past the end.
    wait(0.28);
    EXPECT_EQ(text.parent(), game().coinLayer.get());
    wait(0.04);
    EXPECT_EQ(spriteOf(text).y, 240);
    EXPECT_EQ(spriteOf(text).x, 400);
    EXPECT_EQ(text.parent(), nullptr);
    EXPECT_EQ(field.poolDamage.freeCount(), 20);
}

TEST_F(Effects, TwentyOneTextsAtOnceGrowTheirPoolByOne) {
    startBattle();
    DamageField& field = *game().textEffects;
    for (const auto* pool : {&field.poolDamage, &field.poolCoin, &field.poolCrit}) EXPECT_EQ(pool->size(), 20);
    // No frame runs between these calls, so no text can return in time and the 21st finds all 20
    // in use.
    for (int i = 0; i < 21; ++i) field.showDamage(std::to_string(i), 500, 300);
    EXPECT_EQ(field.poolDamage.size(), 21);
    EXPECT_EQ(textsShown(), 21);
    wait(0.65);
    EXPECT_EQ(textsShown(), 0);
    EXPECT_EQ(field.poolDamage.freeCount(), 21);
    // Warm: another burst of 21 makes nothing new.
    for (int i = 0; i < 21; ++i) field.showDamage("1", 500, 300);
    EXPECT_EQ(field.poolDamage.size(), 21);
}

TEST_F(Effects, ACritBadgeTurnsByOneOfTheSevenAnglesSpringsOpenAndLastsOneSecond) {
    startBattle();
    DamageField& field = *game().textEffects;
    std::set<double> angles;
    for (int i = 0; i < 60; ++i) {
        field.showCrit("99", 600, 200);
        const double angle = theSprite("effects/crit", *game().coinLayer).rotation;
        EXPECT_NE(std::find(DamageField::kCritBadgeAngles.begin(), DamageField::kCritBadgeAngles.end(), angle),
                  DamageField::kCritBadgeAngles.end())
            << angle;
        angles.insert(angle);
        // The badge must be gone before the next show, or the lookup by asset name would meet two
        // of them.
        wait(1.05);
    }
    // Every angle in the set was found in the table, so equal sizes mean that the whole table was
    // used.
    EXPECT_EQ(angles.size(), DamageField::kCritBadgeAngles.size());

    field.showCrit("123", 600, 200);
    engine::Entity& badge = *theSprite("effects/crit", *game().coinLayer).owner();
    const engine::Sprite& image = spriteOf(badge);
    EXPECT_EQ(lastText(), "123");
    EXPECT_EQ(image.scaleX, 0);
    // Back-in-out dips below 0 early on and overshoots 1 late, ending at exactly 1 at 0.3 s.
    wait(0.05);
    EXPECT_LT(image.scaleX, 0);
    wait(0.2);
    EXPECT_GT(image.scaleY, 1);
    wait(0.06);
    EXPECT_EQ(image.scaleX, 1);
    EXPECT_EQ(image.scaleY, 1);
    EXPECT_EQ(image.x, 600);
    // 0.31 + 0.65 = 0.96 s keeps the badge on its layer; another 0.05 s passes the one second
    // mark.
    wait(0.65);
    EXPECT_EQ(badge.parent(), game().coinLayer.get());
    wait(0.05);
    EXPECT_EQ(badge.parent(), nullptr);
    EXPECT_EQ(field.poolCrit.freeCount(), field.poolCrit.size());
}

TEST_F(Effects, TheBigExplosionPlaysOneFullPassAtEachShow) {
    startBattle();
    engine::Entity& explosion = *game().bigExplosion;
    const engine::MovieSprite& movie = *explosion.get<BigExplosion>()->movie;
    // One entity serves both shows, so the second round proves that the movie rewinds and moves to
    // the new point.
    for (const engine::Point at : {engine::Point{100, 50}, engine::Point{600, 150}}) {
        game().showBigExplosion(at.x, at.y);
        EXPECT_EQ(movie.x, at.x);
        EXPECT_EQ(movie.y, at.y);
        EXPECT_EQ(movie.frame(), 0);
        EXPECT_EQ(explosion.parent(), game().rocketLayer.get());
        // Frame 18 is the last of 19, so the pass is nearly over at 0.95 s, and the entity must be
        // gone by 1.05 s.
        wait(0.95);
        EXPECT_EQ(movie.frame(), 18);
        EXPECT_EQ(explosion.parent(), game().rocketLayer.get());
        wait(0.1);
        EXPECT_EQ(explosion.parent(), nullptr);
        wait(0.5);
    }
    EXPECT_EQ(countSounds("sounds/explosion"), 2);
}

TEST_F(Effects, AScrapFadesFromFullOpacityAndIsBackInItsPoolOneSecondLater) {
    startBattle();
    game().showSmallScrap(300, 400);
    engine::Entity& scrap = *theSprite("tanks/scrap_small", *game().scrapLayer).owner();
    const engine::Sprite& image = spriteOf(scrap);
    EXPECT_EQ(image.assetName(), "tanks/scrap_small");
    EXPECT_EQ(image.alpha, 1);
    EXPECT_EQ(image.x, 300);
    EXPECT_EQ(image.y, 400);
    EXPECT_EQ(image.anchorX, 0);
    wait(0.5);
    EXPECT_NEAR(image.alpha, 0.5, 0.02);
    wait(0.52);
    EXPECT_EQ(scrap.parent(), nullptr);
    EXPECT_EQ(game().smallScraps->freeCount(), 1);

    // Reused, it starts opaque again.
    game().showSmallScrap(10, 20);
    // Comparing addresses proves that the same sprite came back and that it is the only one on the
    // layer.
    EXPECT_EQ(spritesOf("tanks/scrap_small", game().scrapLayer.get()), std::vector<const engine::Sprite*>{&image});
    EXPECT_EQ(image.alpha, 1);
    EXPECT_EQ(game().smallScraps->size(), 1);
}

TEST_F(Effects, ATapSparkPlaysOnePassAtFiveTimesSpeedAndRestartsWhenReused) {
    startBattle();
    game().showClickEffect(1000, 240, 186, 96);
    engine::Entity& spark = *theSprite("click", *game().damageLayer).owner();
    const auto& movie = static_cast<const engine::MovieSprite&>(spriteOf(spark));
    EXPECT_EQ(movie.assetName(), "click");
    EXPECT_EQ(movie.scaleX, 0.5);
    EXPECT_FALSE(movie.pointerEnabled);
    // Four frames of 0.05 s fit both readings: 0.11 s falls in frame 2, and 0.21 s is past the end
    // at 0.2 s.
    wait(0.11);
    EXPECT_EQ(movie.frame(), 2);
    wait(0.1);
    EXPECT_EQ(spark.parent(), nullptr);
    EXPECT_EQ(game().clickEffectPool->freeCount(), 10);

    game().showClickEffect(1000, 240, 186, 96);
    EXPECT_EQ(spritesOf("click", game().damageLayer.get()), std::vector<const engine::Sprite*>{&movie});
    EXPECT_EQ(movie.frame(), 0);
    // The playback position must be reset along with the frame; a leftover would cut the new pass
    // short.
    EXPECT_EQ(movie.position(), 0);
}

TEST_F(Effects, ASparkLeavesEvenWhenItsFirstFrameIsLongerThanItsPass) {
    startBattle();
    game().showClickEffect(1000, 240, 186, 96);
    engine::Entity& spark = *theSprite("click", *game().damageLayer).owner();
    // One 0.5 s frame jumps over the whole pass, so the end has to be noticed without the last
    // frame ever being shown.
    frame(0.5);
    EXPECT_EQ(spark.parent(), nullptr);
    EXPECT_EQ(game().clickEffectPool->freeCount(), 10);
}

}  // namespace
