/*
 * Runs scripted actions on an entity and checks when their callbacks fire and what the tweened
 * values read. Actions are nested from delays, calls and tweens, handed to a Script with run, and
 * move on only when updateTree passes them a time step.
 */
#include "engine/anim/script.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "alloc_counter.hpp"

namespace {

using namespace engine;

TEST(Script, DelayEndingMidFrameCarriesTheRestIntoTheNextStep) {
    Entity e;
    Script& s = e.add<Script>();
    AnimatedFloat v(0);
    std::vector<int> calls;
    s.run(sequence(delay(0.25), call([&] { calls.push_back(1); }), delay(0.25), call([&] { calls.push_back(2); }),
                   animateTo(v, 1, 1)));
    updateTree(e, 0.6);  // both delays end within this frame, the tween gets the last 0.1 s
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_NEAR(v.get(), 0.1, 1e-12);
    // The tween has now had 0.1 + 0.95 s of its 1 s, so it stops exactly on its target.
    updateTree(e, 0.95);
    EXPECT_EQ(v.get(), 1);
    EXPECT_EQ(s.runningCount(), 0);
}

TEST(Script, ActionsRunSideBySide) {
    Entity e;
    Script& s = e.add<Script>();
    std::vector<int> calls;
    s.run(sequence(delay(1), call([&] { calls.push_back(1); })));
    s.run(sequence(delay(0.5), call([&] { calls.push_back(2); })));
    for (int i = 0; i < 12; ++i) updateTree(e, 0.1);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

TEST(Script, NewRunnerReplacesTheOldAndDropsItsPendingStep) {
    Entity e;
    int fired = 0;
    e.add<Script>().run(sequence(delay(1), call([&] { ++fired; })));
    updateTree(e, 0.5);
    // The first runner still has 0.5 s to wait; had it survived, the loop below would bring fired
    // to 11.
    e.add<Script>().run(sequence(delay(1), call([&] { fired += 10; })));
    for (int i = 0; i < 30; ++i) updateTree(e, 0.1);
    EXPECT_EQ(fired, 10);
}

TEST(Script, CallbackMayReplaceItsOwnRunner) {
    Entity e;
    std::vector<int> calls;
    e.add<Script>().run(sequence(call([&] {
                                     calls.push_back(1);
                                     // The runner is replaced while its own callback is still
                                     // executing, and the rest of its sequence, the 99, must not
                                     // follow.
                                     e.add<Script>().run(sequence(delay(0.5), call([&] { calls.push_back(2); })));
                                 }),
                                 delay(0.1), call([&] { calls.push_back(99); })));
    for (int i = 0; i < 10; ++i) updateTree(e, 0.1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(Script, ParallelEndsWithItsLongestAndRepeatCounts) {
    Entity e;
    Script& s = e.add<Script>();
    int ticks = 0;
    bool done = false;
    s.run(sequence(parallel(delay(0.3), delay(0.5)), call([&] { done = true; })));
    s.run(repeat(sequence(delay(0.2), call([&] { ++ticks; })), 3));
    updateTree(e, 0.45);
    EXPECT_FALSE(done);
    updateTree(e, 0.1);
    EXPECT_TRUE(done);
    // The total of 1.55 s has room for seven rounds of 0.2 s, but the repeat stops after its
    // third.
    updateTree(e, 1);
    EXPECT_EQ(ticks, 3);
}

TEST(Script, ForeverRepeatOfAnInstantActionRunsOncePerFrame) {
    Entity e;
    int calls = 0;
    // A count of -1 repeats without end. The action takes no time, so without a limit of one round
    // per frame the first update would never return.
    e.add<Script>().run(repeat(call([&] { ++calls; }), -1));
    for (int i = 0; i < 5; ++i) updateTree(e, 0.1);
    EXPECT_EQ(calls, 5);
}

TEST(Script, AnimateToYieldsToSomebodySettingTheValue) {
    Entity e;
    AnimatedFloat v(0);
    e.add<Script>().run(animateTo(v, 10, 1));
    updateTree(e, 0.5);
    v = 3;
    updateTree(e, 0.25);
    EXPECT_EQ(v.get(), 3);
}

TEST(Script, ReusedSequenceStartsOverOnEveryRun) {
    Entity e;
    Script& s = e.add<Script>();
    int calls = 0;
    ActionPtr seq = sequence(delay(1), call([&] { ++calls; }));
    s.run(*seq);
    updateTree(e, 0.7);
    s.stopAll();
    s.run(*seq);
    // Time kept from the stopped run would add up to 1.4 s and fire the call here.
    updateTree(e, 0.7);
    EXPECT_EQ(calls, 0);
    updateTree(e, 0.3);
    EXPECT_EQ(calls, 1);
}

TEST(Script, PerFrameUpdateAllocatesNothing) {
    Entity e;
    Script& s = e.add<Script>();
    AnimatedFloat v;
    int calls = 0;
    s.run(repeat(sequence(delay(0.1), animateTo(v, 1, 0.2), call([&] { ++calls; }), animateTo(v, 0, 0.2)), -1));
    // One frame runs before counting starts, so the cost of setting up stays out of it.
    updateTree(e, 1.0 / 60);
    testsupport::AllocationScope scope;
    for (int i = 0; i < 600; ++i) updateTree(e, 1.0 / 60);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_GT(calls, 5);
}

}  // namespace
