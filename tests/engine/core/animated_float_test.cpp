/*
 * Pins down the easing curves and the tweens built on them. A tween moves only as update is given
 * time, while an assignment takes effect at once; in both cases listeners on changed are called
 * with the new and old value. The tests step time by hand, so results can be compared exactly or
 * nearly so.
 */
#include "engine/anim/animated_float.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "alloc_counter.hpp"

namespace {

using engine::AnimatedFloat;
namespace ease = engine::ease;

TEST(Ease, EndpointsAndKnownValues) {
    struct Case {
        engine::Ease e;
        double t;
        double expected;
    };
    const Case cases[] = {
        {ease::linear, 0.25, 0.25},
        {ease::backOut, 0, 0},
        {ease::backOut, 1, 1},
        {ease::backOut, 0.5, 1.0876975},  // overshoots past the target on the way
        {ease::backInOut, 0, 0},
        {ease::backInOut, 0.5, 0.5},
        {ease::backInOut, 1, 1},
        {ease::backInOut, 0.25, -0.04384875},  // dips below 0 first: u = 0.5, 0.25 × (1.35079 − 1.70158) / 2
        {ease::expoOut, 0, 0},
        {ease::expoOut, 1, 1},
        {ease::expoOut, 0.1, 0.5},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.e(c.t), c.expected, 1e-6) << c.t;
}

TEST(Ease, BackInOutSecondHalfMirrorsTheFirst) {
    // At t = 0.25 the curve is -0.0438, so at 0.75 it is 1.0438: as far past the end as it dipped
    // below the start.
    for (double t = 0; t <= 0.5; t += 0.05) EXPECT_NEAR(ease::backInOut(1 - t), 1 - ease::backInOut(t), 1e-12);
}

TEST(AnimatedFloat, TweenWhoseLastFrameOvershootsEndsExactlyOnTarget) {
    AnimatedFloat v(0);
    v.animateTo(0.3, 0.4);
    v.update(0.25);
    EXPECT_NEAR(v.get(), 0.3 * 0.25 / 0.4, 1e-12);
    EXPECT_TRUE(v.isAnimating());
    // Elapsed time is now 0.5 s of a 0.4 s tween; the excess is cut off, so the target is hit
    // without rounding error.
    v.update(0.25);
    EXPECT_EQ(v.get(), 0.3);
    EXPECT_FALSE(v.isAnimating());
}

TEST(AnimatedFloat, ChangedSignalCarriesNewAndOldAndSkipsNonChanges) {
    AnimatedFloat v(5);
    std::vector<std::pair<double, double>> seen;
    auto c = v.changed.connect([&](double n, double o) { seen.emplace_back(n, o); });
    v = 5;
    v = 7;
    // Restarting from 0 is itself a change, 7 to 0, reported before any update.
    v.animate(0, 1, 1);
    v.update(1);
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{7, 5}, {0, 7}, {1, 0}}));
}

TEST(AnimatedFloat, AssigningCancelsTheTween) {
    AnimatedFloat v(0);
    v.animateTo(10, 1);
    v.update(0.5);
    v = 2;
    // A surviving tween would be past its 1 s here and give 10.
    v.update(1);
    EXPECT_EQ(v.get(), 2);
}

TEST(AnimatedFloat, ListenerMayStartANewTweenWhenOneEnds) {
    AnimatedFloat v(0);
    auto c = v.changed.connect([&](double n, double) {
        // Runs inside update, so update must not mark the value as finished after calling its
        // listeners.
        if (n == 1) v.animateTo(0, 1);
    });
    v.animateTo(1, 0.5);
    v.update(0.5);
    EXPECT_TRUE(v.isAnimating());
    v.update(1);
    EXPECT_EQ(v.get(), 0);
}

TEST(AnimatedFloat, PulseStaysBetweenItsBoundsAndRepeats) {
    AnimatedFloat v;
    v.pulse(1, 2, 1);
    EXPECT_EQ(v.get(), 1);
    double hi = 0;
    for (int i = 0; i < 120; ++i) {
        v.update(1.0 / 60);
        EXPECT_GE(v.get(), 1 - 1e-12);
        EXPECT_LE(v.get(), 2 + 1e-12);
        hi = std::max(hi, v.get());
    }
    EXPECT_NEAR(hi, 2, 1e-3);
    EXPECT_NEAR(v.get(), 1, 1e-9);
}

TEST(AnimatedFloat, UpdatingATweenAllocatesNothing) {
    AnimatedFloat v;
    auto c = v.changed.connect([](double, double) {});
    v.animateTo(100, 10, ease::backOut);
    testsupport::AllocationScope scope;
    // 600 frames cover the tween's full 10 s.
    for (int i = 0; i < 600; ++i) v.update(1.0 / 60);
    EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
