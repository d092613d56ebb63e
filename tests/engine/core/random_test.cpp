/*
 * Tests the seeded generator by running two instances from one seed side by side. One gives the
 * raw draw, the other a result derived from it, so the two stay in step only while each derived
 * call uses up exactly one draw.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Random, SameSeedReplaysTheSameDraws) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IndexIsFloorOfCountTimesRAndCoversTheRange) {
    engine::Random probe(7), r(7);
    int seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        const double expected = probe.next();
        const int k = r.index(7);
        // A draw of 0.5 gives 3.5 and so index 3.
        EXPECT_EQ(k, static_cast<int>(expected * 7));
        ++seen[k];
    }
    for (int n : seen) EXPECT_GT(n, 0);
    EXPECT_EQ(r.index(0), 0);
}

TEST(Random, ChanceIsRBelowP) {
    engine::Random probe(9), r(9);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.chance(0.5), probe.next() < 0.5);
    EXPECT_FALSE(r.chance(0));
}

TEST(Random, DrawsStayInTheHalfOpenUnitInterval) {
    engine::Random r(1);
    for (int i = 0; i < 10000; ++i) {
        const double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

}  // namespace
