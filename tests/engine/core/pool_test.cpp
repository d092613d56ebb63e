/*
 * Checks that a pool makes its objects through a factory, lends the last one returned first, adds
 * to its stock when drained and leaves the heap alone once it is warm.
 */
#include "engine/core/pool.hpp"

#include <gtest/gtest.h>

#include "alloc_counter.hpp"

namespace {

struct Thing {
    int serial;
};

TEST(Pool, PrefillsAndHandsOutTheMostRecentlyReturnedFirst) {
    int made = 0;
    engine::Pool<Thing> pool([&] { return std::make_unique<Thing>(Thing{made++}); }, 3);
    EXPECT_EQ(made, 3);
    Thing& a = pool.take();
    Thing& b = pool.take();
    pool.put(a);
    pool.put(b);
    // b went back last, so it comes out before a.
    EXPECT_EQ(&pool.take(), &b);
    EXPECT_EQ(&pool.take(), &a);
}

TEST(Pool, GrowsByOneWhenEmptyAndNeverShrinks) {
    int made = 0;
    engine::Pool<Thing> pool([&] { return std::make_unique<Thing>(Thing{made++}); }, 20);
    std::vector<Thing*> out;
    // The 21st take finds all 20 prefilled objects lent out, so the factory runs once more and
    // numbers the new one 20.
    for (int i = 0; i < 21; ++i) out.push_back(&pool.take());
    EXPECT_EQ(pool.size(), 21);
    EXPECT_EQ(out.back()->serial, 20);
    for (auto* t : out) pool.put(*t);
    EXPECT_EQ(pool.size(), 21);
    EXPECT_EQ(pool.freeCount(), 21);
}

TEST(Pool, WarmTakeAndPutAllocateNothing) {
    engine::Pool<Thing> warm([] { return std::make_unique<Thing>(); }, 5);
    testsupport::AllocationScope scope;
    for (int round = 0; round < 10; ++round) {
        Thing* t[5];
        for (auto& p : t) p = &warm.take();
        for (auto* p : t) warm.put(*p);
    }
    EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
