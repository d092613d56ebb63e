/*
 * Tests the tools that drive the game from outside: script lines, command-line options, access to
 * game data by path, and the mapping between window and stage points. The first two groups are
 * tables of inputs run through a parser, and a result holds either a parsed value or an error
 * text. The game data tests write through a dotted path and read back through the JSON dump, so
 * both sides must agree on where a field lives. The stage tests run on the game built by the
 * fixture, resize its window and compare the container's transform with values worked out by hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/display/fill_sprite.hpp"
#include "engine/scene/director.hpp"
#include "engine/storage/memory_storage.hpp"
#include "qa/command_line.hpp"
#include "qa/game_data_fields.hpp"
#include "qa/script_command.hpp"
#include "qa/stage_space.hpp"
#include "shell/main_app.hpp"
#include "shell/session.hpp"
#include "support/game_fixture.hpp"

namespace {

using qa::formatScriptLine;
using qa::parseScriptLine;

// The canonical text is the form a command is written back in: defaults are filled in, numbers
// respelt, comments and outer spaces dropped. For example "down -5 1e3" becomes "down -5 1000",
// and a bare "frame" becomes one frame of 1/60 s. Spaces inside a file name are kept, as in "first
// shot.png".
TEST(ScriptLine, ParsesEveryCommandAndWritesItBackCanonically) {
    const struct {
        const char* line;
        const char* canonical;
    } cases[] = {
        {"seed 42", "seed 42"},
        {"frame", "frame 0.016666666666666666 1"},
        {"frame 0.5", "frame 0.5 1"},
        {"  frame 2 0  # a run of no frames", "frame 2 0"},
        {"frame 1 10000000", "frame 1 10000000"},  // the most one command may run
        {"wait 1.5", "wait 1.5 0.016666666666666666"},
        {"wait 0 0.1", "wait 0 0.1"},
        {"until loaded", "until loaded 0.016666666666666666"},
        {"until screen MenuScreen 0.25", "until screen MenuScreen 0.25"},
        {"until shown garage", "until shown garage 0.016666666666666666"},
        {"press 568 320", "press 568 320"},
        {"down -5 1e3", "down -5 1000"},
        {"move 0.1 0.2", "move 0.1 0.2"},
        {"up 1136 640", "up 1136 640"},
        {"hit 10.5 20", "hit 10.5 20"},
        {"window 800 600", "window 800 600"},
        {"focus off", "focus off"},
        {"focus on", "focus on"},
        {"set money 123.5", "set money 123.5"},
        {"set money 1.5e400", "set money 1.5e400"},
        {"set bossHealth 15E+399", "set bossHealth 1.5e400"},
        {"set tanks.2.isOpen true", "set tanks.2.isOpen true"},
        {"dump state", "dump state"},
        {"dump scene", "dump scene"},
        {"dump mix", "dump mix"},
        {"shot out dir/first shot.png  ", "shot out dir/first shot.png"},
        {"restart", "restart"},
        {"quit", "quit"},
        {"skill 3", "skill 3"},
        {"promote", "promote"},
        {"tap  tank2.buy ", "tap tank2.buy"},
    };
    for (const auto& c : cases) {
        const qa::ParsedLine parsed = parseScriptLine(c.line);
        // An assertion rather than an expectation, because the next lines dereference the command.
        // The streamed parse error tells which row failed and why.
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(formatScriptLine(*parsed.command), c.canonical) << c.line;
        // Parsing the canonical text must give the same text again. A formatter that dropped or
        // reordered an argument could produce a line that reads back as another command or not at
        // all.
        const qa::ParsedLine again = parseScriptLine(formatScriptLine(*parsed.command));
        ASSERT_TRUE(again.command) << c.canonical;
        EXPECT_EQ(formatScriptLine(*again.command), c.canonical);
    }
}

// An empty line is neither a command nor a failure: both the command and the error are empty. A
// caller can therefore skip it without taking it for a malformed line, which has an error text.
TEST(ScriptLine, BlankAndCommentLinesHoldNothing) {
    for (const char* line : {"", "   ", "\t", "# frame 1", "   # dump state", "\r"}) {
        const qa::ParsedLine parsed = parseScriptLine(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_EQ(parsed.error, "") << line;
    }
}

// The messages are compared whole, so changing any wording in the parser means changing this table
// too. Each one starts with the command's name, except for an unknown command, and a wrong
// argument is quoted as it was typed.
TEST(ScriptLine, MalformedLinesSayWhatIsWrong) {
    // The frame counts in the refusals are derived. "wait 200000 0.01" needs 200000 / 0.01 =
    // 20000000 frames. An "until" is counted at 600 s of waiting, so a step of 1e-5 gives 60000000
    // frames and 1e-9 gives 600000000000. Where the quotient does not fit 64 bits, the largest
    // 64-bit integer is reported.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"press 1", "press: missing Y"},
        {"press", "press: missing X"},
        {"hit 1 2 3", "hit: unexpected '3'"},
        {"press x 2", "press: X must be a finite number, got 'x'"},
        {"press inf 2", "press: X must be a finite number, got 'inf'"},
        {"down nan 2", "down: X must be a finite number, got 'nan'"},
        {"frame 0", "frame: DT must be a finite number above 0, got '0'"},
        {"frame -0.1", "frame: DT must be a finite number above 0, got '-0.1'"},
        {"frame 0.1 -1", "frame: COUNT must be a whole number of at least 0, got '-1'"},
        {"frame 0.1 2.5", "frame: COUNT must be a whole number of at least 0, got '2.5'"},
        {"wait -1", "wait: SECONDS must be a finite number of at least 0, got '-1'"},
        {"wait", "wait: missing SECONDS"},
        {"wait 1 0", "wait: DT must be a finite number above 0, got '0'"},
        // A line that would keep the program busy for good is refused before any frame runs.
        {"frame 1 9223372036854775807",
         "frame: would run 9223372036854775807 frames, more than the 10000000 one command may run"},
        {"frame 1 10000001", "frame: would run 10000001 frames, more than the 10000000 one command may run"},
        {"wait 1e300 1e-300",
         "wait: would run 9223372036854775807 frames, more than the 10000000 one command may run"},
        {"wait 200000 0.01", "wait: would run 20000000 frames, more than the 10000000 one command may run"},
        {"until loaded 1e-5", "until: would run 60000000 frames, more than the 10000000 one command may run"},
        {"until screen GameScreen 1e-9",
         "until: would run 600000000000 frames, more than the 10000000 one command may run"},
        {"until", "until: missing screen NAME, shown NAME or loaded"},
        {"until screen", "until: missing NAME"},
        {"until shown", "until: missing NAME"},
        {"until shown hangar", "until: unknown element 'hangar' (docs/harness.md lists the names)"},
        {"until ready", "until: expected 'screen NAME', 'shown NAME' or 'loaded', got 'ready'"},
        {"window 0 600", "window: W must be a whole number of at least 1, got '0'"},
        {"window 800", "window: missing H"},
        {"focus maybe", "focus: expected 'on' or 'off', got 'maybe'"},
        {"set money", "set: missing VALUE"},
        {"set money lots", "set: VALUE must be a finite number, true or false, got 'lots'"},
        {"set money inf", "set: VALUE must be a finite number, true or false, got 'inf'"},
        {"set money -inf", "set: VALUE must be a finite number, true or false, got '-inf'"},
        {"set money nan", "set: VALUE must be a finite number, true or false, got 'nan'"},
        {"set money 1e-400", "set: VALUE must be a finite number, true or false, got '1e-400'"},
        {"set money 1.5e400x", "set: VALUE must be a finite number, true or false, got '1.5e400x'"},
        {"dump", "dump: missing state, scene, mix, savecode or frames"},
        {"dump tree", "dump: expected 'state', 'scene', 'mix', 'savecode' or 'frames', got 'tree'"},
        {"seed -1", "seed: N must be a whole number of at least 0, got '-1'"},
        {"shot", "shot: missing FILE"},
        {"restart now", "restart: unexpected 'now'"},
        {"skill 0", "skill: ID must be a whole number of at least 1, got '0'"},
        {"tap", "tap: missing NAME"},
        {"tap tank4.buy", "tap: unknown element 'tank4.buy' (docs/harness.md lists the names)"},
        {"tap yes no", "tap: unexpected 'no'"},
    };
    for (const auto& c : cases) {
        const qa::ParsedLine parsed = parseScriptLine(c.line);
        EXPECT_FALSE(parsed.command) << c.line;
        EXPECT_EQ(parsed.error, c.message) << c.line;
    }
}

TEST(ScriptLine, WaitCountsItsFramesAndAnEndlessOneSaturates) {
    const struct {
        double seconds, dt;
        std::int64_t frames;
    } cases[] = {
        {2, 1.0 / 60, 120},
        {0, 0.5, 0},
        {0.1, 0.3, 1},
        {5, 3, 5},  // a frame never runs more than 1 s
        {1e300, 1e-300, std::numeric_limits<std::int64_t>::max()},
        {1e19, 1, std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qa::framesToWait(c.seconds, c.dt), c.frames) << c.seconds << " / " << c.dt;
}

TEST(ScriptLine, NumbersAreWrittenSoTheyReadBackAsTheSameDouble) {
    // Values that a short or fixed-precision format would damage: 0.1 + 0.2 is not the double 0.3,
    // 5e-324 is the smallest positive double, and -0.0 must keep its sign. The last is a stage
    // width scaled to an 800-pixel window and may carry a rounding error.
    const double awkward[] = {0.1 + 0.2, 1.0 / 3, 1e300, 5e-324, -0.0, 81.39999999999999, 1136 * (800.0 / 1136)};
    for (const double value : awkward) {
        const qa::ParsedLine parsed = parseScriptLine("press " + qa::formatNumber(value) + " 0");
        ASSERT_TRUE(parsed.command) << parsed.error;
        // The bits are compared because == treats -0.0 and 0.0 as equal and would let a lost sign
        // pass.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<qa::PointerCommand>(*parsed.command).x),
                  std::bit_cast<std::uint64_t>(value));
    }
}

// Runs the parser on a list of arguments alone. The program name goes in front first, as argv[0]
// in a real start, and since the list is taken by value the caller's copy stays as it was. The
// error is copied out only when a place for it is given.
std::optional<qa::Options> parseArgs(std::vector<const char*> args, std::string* error = nullptr) {
    args.insert(args.begin(), "steelbarrage");
    qa::ParsedOptions parsed = qa::parseCommandLine(static_cast<int>(args.size()), args.data());
    if (error) *error = parsed.error;
    return parsed.options;
}

// Covers the options given explicitly and then the values that hold when none are given.
TEST(CommandLine, ReadsEveryOption) {
    const auto options = parseArgs({"--headless", "--seed", "7", "--store", ":memory:", "--script", "-",
                                    "--record", "out.txt", "--mix", "battle.wav", "--window", "800x600"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->seed, 7u);
    EXPECT_EQ(options->store, ":memory:");
    EXPECT_EQ(options->script, "-");
    EXPECT_EQ(options->record, "out.txt");
    EXPECT_EQ(options->mix, "battle.wav");
    EXPECT_EQ(options->windowWidth, 800);
    EXPECT_EQ(options->windowHeight, 600);
    // Tells an explicit size from the default one. The width and height alone could not, as they
    // hold 1136 and 640 when the option is absent.
    EXPECT_TRUE(options->windowGiven);
    EXPECT_FALSE(options->fullscreen);
    const auto fullscreen = parseArgs({"--fullscreen"});
    ASSERT_TRUE(fullscreen);
    EXPECT_TRUE(fullscreen->fullscreen);
    // "auto" maps to 0, which is also the value when the option is left out.
    for (const auto& [value, art] : {std::pair{"1", 1}, std::pair{"2", 2}, std::pair{"auto", 0}}) {
        const auto chosen = parseArgs({"--art", value});
        ASSERT_TRUE(chosen) << value;
        EXPECT_EQ(chosen->art, art) << value;
    }

    const auto defaults = parseArgs({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->seed);
    EXPECT_EQ(defaults->windowWidth, 1136);
    EXPECT_EQ(defaults->windowHeight, 640);
    EXPECT_FALSE(defaults->windowGiven);
    EXPECT_EQ(defaults->art, 0);
}

// Some rows are well formed but stand in a bad combination: --headless alone is refused, though
// the test above accepts it together with --script, and so is --mix with nothing beside it.
// --fullscreen is valid alone but not with --headless.
TEST(CommandLine, RejectsBadArguments) {
    const std::vector<std::vector<const char*>> bad = {
        {"--seed"},
        {"--seed", "x"},
        {"--seed", "-3"},
        {"--window", "800"},
        {"--window", "0x600"},
        {"--window", "800x"},
        {"--window", "800x600x2"},
        {"--headless", "--script", "-", "--fullscreen"},
        {"--store", ""},
        {"--headless"},
        {"extra"},
        {"--mix", "a.wav"},
        {"--art"},
        {"--art", "3"},
        {"--art", "hd"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseArgs(args, &error)) << args.front();
        // A refusal must come with a text, or the user would see the program stop without a
        // reason. The wording itself is left free here.
        EXPECT_NE(error, "") << args.front();
    }
}

// Gives each test its own game data over storage in memory, so values set in one test do not reach
// the next. The storage is declared first because members are constructed in that order and the
// data is built from it.
class GameDataFields : public ::testing::Test {
protected:
    engine::MemoryStorage storage;
    GameData data{storage};
};

// A value is converted to the type of the field it lands in. An int field cuts off towards zero,
// so 3.9 becomes 3 and -2.7 becomes -2, and stops at the end of its range for 1e20. A flag takes
// any nonzero number as true, and a number field takes true as 1.
TEST_F(GameDataFields, SetStoresIntoTheFieldsOwnType) {
    const struct {
        const char* path;
        std::variant<Amount, bool> value;
        const char* pointer;
        nlohmann::ordered_json expected;
    } cases[] = {
        {"money", 123.5, "/money", 123.5},
        {"money", true, "/money", 1.0},
        {"level", 3.9, "/level", 3},
        {"level", -2.7, "/level", -2},
        {"level", 1e20, "/level", std::numeric_limits<int>::max()},
        {"isTutorComplete", true, "/isTutorComplete", true},
        {"isTutorComplete", 2.0, "/isTutorComplete", true},
        {"isTutorComplete", 0.0, "/isTutorComplete", false},
        {"tanks.0.damage", 7.25, "/tanks/0/damage", 7.25},
        {"tanks.2.isOpen", true, "/tanks/2/isOpen", true},
        {"tanks.1.lvlCrit", 5.5, "/tanks/1/lvlCrit", 5},
        // Beyond the double range an amount is dumped as its text, an int stays at the end of its range.
        {"money", Amount::scientific(1.5, 400), "/money", "1.5e400"},
        {"tanks.2.health", Amount::scientific(2, 100000), "/tanks/2/health", "2e100000"},
        {"bossHealth", std::numeric_limits<double>::max(), "/bossHealth", std::numeric_limits<double>::max()},
        {"level", Amount::scientific(1.5, 400), "/level", std::numeric_limits<int>::max()},
        {"tanks.0.x", Amount::scientific(1.5, 400), "/tanks/0/x", std::numeric_limits<double>::max()},
    };
    // The rows share one data object and are not reset in between, so a later row for the same
    // field overwrites the earlier value. Each is checked right after its own write.
    for (const auto& c : cases) {
        EXPECT_EQ(qa::setGameDataField(data, c.path, c.value), "") << c.path;
        // The set path uses dots and the dump a JSON pointer: "tanks.2.isOpen" is read back at
        // "/tanks/2/isOpen".
        EXPECT_EQ(qa::dumpGameData(data).at(nlohmann::ordered_json::json_pointer(c.pointer)), c.expected)
            << c.path;
    }
}

TEST_F(GameDataFields, SetRefusesPathsThatNameNoNumberOrFlag) {
    // The kinds of refusal: an unknown name, a list or a tank without a field, an index past the
    // last tank, an index that is not a number or is negative, a text field such as img, and an
    // empty path.
    const char* bad[] = {"cash",           "tanks",         "tanks.3.damage", "tanks.x.damage", "tanks.0",
                         "tanks.0.img",    "tanks.0.speed", "ranks",          "priceTanks",     "",
                         "tanks.-1.damage"};
    for (const char* path : bad) EXPECT_NE(qa::setGameDataField(data, path, 1.0), "") << path;
}

TEST_F(GameDataFields, DumpNamesEveryFieldAndItsNumbersReadBackExactly) {
    data.money = 0.1 + 0.2;
    data.tanks[1].priceUpDamage = 150 * 1.1 * 1.1 * 1.1;
    data.bossHealth = 1e300;
    // The dump is turned into text and parsed again, so the comparisons below cover the written
    // digits and not just the values held in memory.
    const nlohmann::ordered_json dumped = nlohmann::ordered_json::parse(qa::dumpGameData(data).dump());
    for (const char* field :
         {"money", "mission", "level", "rankId", "ranks", "startHealth", "startDamage", "startCrit",
          "maxHeroLevel", "upgradePoints", "priceTanks", "bossIndex", "bossHealth", "bossDamage", "backgroundId",
          "isTutorComplete", "isExistSave", "tanks"}) {
        EXPECT_TRUE(dumped.contains(field)) << field;
    }
    EXPECT_EQ(dumped["money"].get<double>(), data.money);
    EXPECT_EQ(dumped["bossHealth"].get<double>(), data.bossHealth);
    EXPECT_EQ(dumped["tanks"][1]["priceUpDamage"].get<double>(), data.tanks[1].priceUpDamage);
    EXPECT_EQ(dumped["tanks"][2]["img"], "tanks/hero_3");
    EXPECT_EQ(dumped["ranks"][9]["name"], "GENERAL");
    // Pins the number of members in a dumped tank, so a field added to or dropped from the dump
    // shows up here even though most tank fields are not named above.
    EXPECT_EQ(dumped["tanks"][0].size(), 16u);
}

using StageFixture = GameFixture;

TEST_F(StageFixture, BuildsTheStageAsMainDoes) {
    ASSERT_TRUE(main->container);
    EXPECT_EQ(main->container->parent(), &engine().root());
    // The backdrop and the director are looked up as components of the container entity itself,
    // not of its children.
    const auto* backdrop = main->container->get<engine::FillSprite>();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->color, 0x000000u);
    EXPECT_EQ(backdrop->width, 1136);
    EXPECT_EQ(backdrop->height, 640);
    EXPECT_EQ(&director(), main->container->get<engine::Director>());
    EXPECT_TRUE(session().hasPack());
    EXPECT_TRUE(session().isOnSound);
}

// The letterbox examples, and windows relatively wider (bars left and right) and taller (bars above and below).
TEST_F(StageFixture, LetterboxFitsTheStageIntoAnyWindow) {
    // The scale is the smaller of width / 1136 and height / 640, but at most 1, and the rest is
    // split evenly. At 1920x1080 it stays 1 and leaves (1920 - 1136) / 2 = 392 and (1080 - 640) /
    // 2 = 220. At 1000x320 the height decides: 320 / 640 = 0.5, so the stage is 568 wide with 216
    // on each side.
    const struct {
        int width, height;
        double scale, x, y;
    } cases[] = {
        {1136, 640, 1, 0, 0},
        {1920, 1080, 1, 392, 220},
        {800, 600, 800.0 / 1136, 0, (600 - 640 * (800.0 / 1136)) / 2},
        {1024, 768, 1024.0 / 1136, 0, (768 - 640 * (1024.0 / 1136)) / 2},
        {1000, 320, 0.5, (1000 - 568) / 2.0, 0},
        {568, 900, 0.5, 0, (900 - 320) / 2.0},
    };
    for (const auto& c : cases) {
        resize(c.width, c.height);
        const auto& stage = *engine::spriteOf(*main->container);
        EXPECT_DOUBLE_EQ(stage.scaleX, c.scale) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(stage.scaleY, c.scale) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(stage.x, c.x) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(stage.y, c.y) << c.width << "x" << c.height;
        // The clip rectangle keeps the stage's own size in every window, because it is given in
        // unscaled stage units. Asserted first, as the lines below dereference it.
        ASSERT_TRUE(stage.scissor);
        EXPECT_EQ(stage.scissor->width, 1136);
        EXPECT_EQ(stage.scissor->height, 640);
    }
    // Ties the formulas in the table to plain decimals: 640 * 0.704225 is about 450.704, which
    // leaves 149.296 of 600, or about 74.648 above and below.
    EXPECT_NEAR(800.0 / 1136, 0.704225, 1e-6);
    EXPECT_NEAR((600 - 640 * (800.0 / 1136)) / 2, 74.647, 1e-3);
}

TEST_F(StageFixture, PressAndTheRecordedInverseMeetOnTheSameWindowPixel) {
    resize(800, 600);
    // At 800x600 the stage covers window rows from about 74.65 to 525.35, so 75 and 524 lie just
    // inside its upper and lower edges. The other two points are in its interior.
    for (const engine::Point window : {engine::Point{0, 75}, {400, 300}, {799, 524}, {123, 456}}) {
        const engine::Point stage = qa::windowToStage(*main, window);
        // The two mappings must undo each other up to rounding, otherwise a recorded press would
        // be replayed at a slightly different place.
        const engine::Point back = qa::stageToWindow(*main, stage);
        EXPECT_NEAR(back.x, window.x, 1e-12);
        EXPECT_NEAR(back.y, window.y, 1e-12);
    }
    // The round trip alone would also pass if both mappings were wrong in the same way, so one
    // corner is checked against absolute values: x 800 and y about 525.352.
    const engine::Point corner = qa::stageToWindow(*main, {1136, 640});
    EXPECT_DOUBLE_EQ(corner.x, 800);
    EXPECT_DOUBLE_EQ(corner.y, 600 - (600 - 640 * (800.0 / 1136)) / 2);
}

}  // namespace
