/*
 * Checks in what order a signal calls its listeners and when changes to the list take hold.
 * connect returns a Connection that holds the subscription, and destroying it ends that. Several
 * callbacks connect, disconnect or emit while an emission is running; those changes wait until the
 * outermost emission is over.
 */
#include "engine/core/signal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "alloc_counter.hpp"

namespace {

using engine::Connection;
using engine::Signal;

TEST(Signal, CallsListenersInConnectionOrder) {
    Signal<int> s;
    std::vector<int> calls;
    auto c1 = s.connect([&](int v) { calls.push_back(v * 1); });
    auto c2 = s.connect([&](int v) { calls.push_back(v * 10); });
    s.emit(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
}

TEST(Signal, ConnectionDisconnectsWhenDestroyedOrMoved) {
    Signal<> s;
    int calls = 0;
    {
        auto c = s.connect([&] { ++calls; });
        // The subscription passes to moved, so the listener hears one emission and is dropped when
        // the block ends.
        Connection moved = std::move(c);
        s.emit();
    }
    s.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.hasListeners());
}

TEST(Signal, ListenerDisconnectingItselfDuringEmissionTakesEffectAfterIt) {
    Signal<> s;
    std::vector<int> calls;
    // The callback needs its own connection, which exists only once connect has returned, hence
    // the optional filled in afterwards.
    std::optional<Connection> self;
    self = s.connect([&] {
        calls.push_back(1);
        self->disconnect();
    });
    auto other = s.connect([&] { calls.push_back(2); });
    s.emit();
    s.emit();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST(Signal, ListenerDisconnectedByAnEarlierOneStillHearsThatEmission) {
    Signal<> s;
    std::vector<int> calls;
    // Declared ahead of first so that the callback can capture it, but connected after it so that
    // it comes later in the order.
    Connection second;
    auto first = s.connect([&] {
        calls.push_back(1);
        second.disconnect();
    });
    second = s.connect([&] { calls.push_back(2); });
    s.emit();
    s.emit();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(Signal, ListenerConnectedDuringEmissionHearsOnlyTheNextOne) {
    Signal<> s;
    std::vector<int> calls;
    Connection late;
    auto first = s.connect([&] {
        calls.push_back(1);
        if (!late.connected()) late = s.connect([&] { calls.push_back(2); });
    });
    s.emit();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    s.emit();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(Signal, NestedEmissionAppliesChangesWhenTheOutermostEnds) {
    Signal<int> s;
    std::vector<int> calls;
    Connection added;
    auto c = s.connect([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            s.emit(1);
            // The nested emission is over but the outer one is not. If the new listener joined at
            // once, the outer emission would reach it and add 100.
            added = s.connect([&](int d) { calls.push_back(100 + d); });
        }
    });
    s.emit(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.listenerCount(), 2u);
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
    Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST(Signal, EmitAllocatesNothing) {
    Signal<double, double> s;
    double sum = 0;
    auto c1 = s.connect([&](double a, double b) { sum += a + b; });
    auto c2 = s.connect([&](double a, double) { sum += a; });
    // Counting starts after the connects, which may allocate.
    testsupport::AllocationScope scope;
    for (int i = 0; i < 100; ++i) s.emit(1, 2);
    EXPECT_EQ(scope.count(), 0u);
    EXPECT_EQ(sum, 400);
}

}  // namespace
