/*
 * Checks how a strategy is read from text, written back and found from a command-line argument. A
 * parse gives either a strategy or an error, so the tests assert the strategy before they look
 * inside it and print the error if it is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "strategy.hpp"

namespace {

using balance::parseStrategy;
using balance::resolveStrategy;
using balance::UpgradePolicy;

// The text also holds a comment line, a comment after a value and a blank line, all of which the
// parser must skip. The points 2, 3 and 5 add up to the required 10.
TEST(Strategy, FileKeysOverrideTheDefaults) {
    const auto parsed = parseStrategy(
        "# a careful tapper\nname = careful\ntaps = 1.5   # a second\nupgrade = health-first\ntanks = no\n\n"
        "skills = no\npromote = yes\npoints = 2 3 5\n",
        "careful.txt", "fallback");
    ASSERT_TRUE(parsed.strategy) << parsed.error;
    const balance::Strategy& s = *parsed.strategy;
    EXPECT_EQ(s.name, "careful");
    EXPECT_EQ(s.taps, 1.5);
    EXPECT_EQ(s.upgrade, UpgradePolicy::healthFirst);
    EXPECT_FALSE(s.tanks);
    EXPECT_FALSE(s.skills);
    EXPECT_TRUE(s.promote);
    EXPECT_EQ(s.points, (std::array<int, 3>{2, 3, 5}));

    // With a single key given, the rest keep their defaults and the name comes from the third
    // argument. The word health puts all 10 points in the last place.
    const auto defaults = parseStrategy("points = health\n", "x.txt", "fallback");
    ASSERT_TRUE(defaults.strategy) << defaults.error;
    EXPECT_EQ(defaults.strategy->name, "fallback");
    EXPECT_EQ(defaults.strategy->taps, 0);
    EXPECT_EQ(defaults.strategy->upgrade, UpgradePolicy::cheapest);
    EXPECT_EQ(defaults.strategy->points, (std::array<int, 3>{0, 0, 10}));
}

// Compares the formatted texts of both strategies, so a key that is written but not read back
// shows up as a difference.
TEST(Strategy, EveryShippedStrategyReadsBackFromItsText) {
    for (const balance::Strategy& shipped : balance::shippedStrategies()) {
        const auto parsed = parseStrategy(balance::formatStrategy(shipped), "text", "");
        ASSERT_TRUE(parsed.strategy) << shipped.name << ": " << parsed.error;
        EXPECT_EQ(balance::formatStrategy(*parsed.strategy), balance::formatStrategy(shipped));
    }
}

// Each message is searched for inside the error, so a case may give only the part it cares about.
// In the second case the leading line break makes the bad line number 2. The points 11 0 -1 do add
// up to 10 and are still refused, so the sum alone is not enough.
TEST(Strategy, BadLinesSayWhereAndWhat) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"taps 2", "s.txt:1: expected 'key = value', got 'taps 2'"},
        {"\ntaps = lots", "s.txt:2: taps must be a number from 0 to 60"},
        {"taps = -1", "taps must be a number from 0 to 60"},
        {"taps = 61", "taps must be a number from 0 to 60"},
        {"taps = nan", "taps must be a number from 0 to 60"},
        {"upgrade = greedy", "upgrade must be none, cheapest, balanced"},
        {"tanks = maybe", "tanks must be yes or no, got 'maybe'"},
        {"points = 5 5", "points must be balanced, damage, crit, health or three whole numbers"},
        {"points = 5 5 5", "that add up to 10"},
        {"points = 11 0 -1", "that add up to 10"},
        {"colour = red", "s.txt:1: unknown key 'colour'"},
        // The name becomes a file name in the output folder.
        {"name = ../../etc/x", "name must be letters, digits, '-' or '_'"},
        {"name = ", "name must be letters, digits"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseStrategy(c.text, "s.txt", "s");
        EXPECT_FALSE(parsed.strategy) << c.text;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.text << " -> " << parsed.error;
    }
}

TEST(Strategy, AnArgumentNamesAShippedStrategyInlineKeysOrAFile) {
    const auto shipped = resolveStrategy("hoarder");
    ASSERT_TRUE(shipped.strategy);
    EXPECT_EQ(shipped.strategy->upgrade, UpgradePolicy::damageOnly);

    const auto inlined = resolveStrategy("name=quick,taps=4,upgrade=balanced");
    ASSERT_TRUE(inlined.strategy) << inlined.error;
    EXPECT_EQ(inlined.strategy->name, "quick");
    EXPECT_EQ(inlined.strategy->taps, 4);
    EXPECT_EQ(inlined.strategy->upgrade, UpgradePolicy::balanced);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "balance_test_tapper.strategy";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(file) << "taps = 3\n";
    const auto fromFile = resolveStrategy(file.string());
    // Removed before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(fromFile.strategy) << fromFile.error;
    // The file sets no name, so the strategy takes the file's name without its extension.
    EXPECT_EQ(fromFile.strategy->name, "balance_test_tapper");
    EXPECT_EQ(fromFile.strategy->taps, 3);

    const auto unknown = resolveStrategy("no-such-strategy");
    EXPECT_FALSE(unknown.strategy);
    EXPECT_NE(unknown.error.find("unknown strategy 'no-such-strategy'"), std::string::npos) << unknown.error;
}

}  // namespace
