/*
 * Runs an Engine on a HeadlessPlatform by calling frame with chosen time steps, then checks what
 * came of it: recorded updates, heard signals, mixed sound, counted allocations and rendered
 * pixels. A test makes its platform first and the Engine from it, so the platform outlives the
 * engine. Entities hang under engine.root(), where a frame updates and draws them. The last two
 * tests read pixels back, one from a buffer and one through a PNG file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "alloc_counter.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/runtime/engine.hpp"

using namespace engine;

namespace {

// Keeps the dt of each update it is given, so the number of entries counts the updates and their
// values show the step the engine passed on.
struct FrameLog final : ComponentKindOf<FrameLog> {
    SB_COMPONENT_NAME(FrameLog)
    void onUpdate(double dt) override { steps.push_back(dt); }
    std::vector<double> steps;
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// Rows run from the top without padding, four bytes a pixel: with width 1336, pixel (111, 21)
// starts at byte (21 * 1336 + 111) * 4 = 112668. The fourth byte is left out. x and y must lie
// inside the picture, as the vector is indexed directly.
Rgb pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}
// gtest prints a failed comparison through this operator, which it finds because it shares a
// namespace with Rgb.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

}  // namespace

TEST(Engine, FrameCapsTimeAtOneSecondAndSkipsWhileInactive) {
    HeadlessPlatform platform;
    Engine engine(platform);
    Entity e;
    auto& log = e.add<FrameLog>();
    engine.root().addChild(e);

    // 5 is cut to 1 and -1 raised to 0, so the time is 1 + 0.25 + 0 = 1.25. The step of 0 still
    // updates the component and counts as a frame.
    engine.frame(5);
    engine.frame(0.25);
    engine.frame(-1);
    EXPECT_EQ(log.steps, (std::vector<double>{1, 0.25, 0}));
    EXPECT_DOUBLE_EQ(engine.time(), 1.25);
    EXPECT_EQ(engine.frameCount(), 3u);

    engine.setActive(false);
    engine.frame(0.5);
    EXPECT_EQ(log.steps.size(), 3u);
    EXPECT_EQ(engine.frameCount(), 3u);
}

// Each engine draws from its own seeded source, so one run's draws never shift another's.
TEST(Engine, TwoEnginesDrawFromSourcesOfTheirOwn) {
    HeadlessPlatform platformA, platformB;
    Engine a(platformA), b(platformB);
    a.random().reseed(7);
    b.random().reseed(7);
    const double first = a.random().next();
    // This extra draw would push b along if the two shared a source: b would then return the third
    // number after the seed, not the first.
    a.random().next();
    EXPECT_EQ(b.random().next(), first);
    EXPECT_NE(&a.random(), &b.random());
}

TEST(Engine, SignalsActivityChangesAndQuitsOnce) {
    HeadlessPlatform platform;
    Engine engine(platform);
    std::vector<int> heard;  // 1 active, 0 inactive, 9 quitting
    auto active = engine.activeChanged.connect([&](bool now) { heard.push_back(now ? 1 : 0); });
    auto quitting = engine.quitting.connect([&] { heard.push_back(9); });

    // The engine starts active, so the first true changes nothing. Signals come from changes
    // alone: false gives 0, true gives 1, the last false gives 0, and the repeats give none.
    for (const bool now : {true, false, false, true, true, false}) engine.setActive(now);
    engine.quit();
    engine.quit();
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 0, 9}));
}

TEST(Engine, AnInactiveApplicationIsSilentAndResumesItsSoundWhereItWas) {
    std::ifstream in(std::string(SB_FIXTURES) + "/assets/beep.ogg", std::ios::binary);
    const std::vector<std::uint8_t> beep{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The same 20 frames of a looping sound, straight and with the application away after the tenth.
    const auto play = [&](bool away) {
        HeadlessPlatform platform;
        platform.audioDevice().startMixing();
        Engine engine(platform);
        Sound music(engine.audio(), "sounds/beep", platform.audio().decode("sounds/beep", "ogg", beep));
        Playback& loop = music.loop(0.5);
        for (int f = 0; f < 10; ++f) engine.frame(1.0 / 60);
        if (away) {
            engine.setActive(false);
            EXPECT_TRUE(platform.audio().paused());
            // These 30 frames must leave nothing in the mix, or the away run would come out longer
            // than the straight one or shifted against it.
            for (int f = 0; f < 30; ++f) engine.frame(1.0 / 60);
            engine.setActive(true);
            EXPECT_FALSE(platform.audio().paused());
        }
        for (int f = 0; f < 10; ++f) engine.frame(1.0 / 60);
        EXPECT_TRUE(loop.isPlaying());
        return platform.audioDevice().mixed();
    };
    const std::vector<float> straight = play(false);
    // Two silent mixes would also compare equal, so a peak above 0.05 first shows that the sound
    // was there.
    EXPECT_GT(*std::max_element(straight.begin(), straight.end()), 0.05f);
    EXPECT_EQ(play(true), straight);
}

TEST(Engine, PlaysAheadInFixedStepsAcrossSlicesThenSignalsOnce) {
    HeadlessPlatform platform;
    Engine engine(platform);
    Entity e;
    auto& log = e.add<FrameLog>();
    engine.root().addChild(e);
    int played = 0;
    auto connection = engine.playedAhead.connect([&] { ++played; });

    // A slice of no wall time still plays a few frames, so the play always ends.
    engine.playAhead(1000, 0.5, 0);
    EXPECT_TRUE(engine.isPlayingAhead());
    int calls = 0;
    // Each frame call here plays up to 64 steps of 0.5 and leaves its own 0.01 unused. After 15
    // calls 960 steps are done, and the sixteenth plays the last 40.
    while (engine.isPlayingAhead()) {
        EXPECT_DOUBLE_EQ(engine.playAheadProgress(), std::min<double>(calls * 64, 1000) / 1000);
        engine.frame(0.01);
        ++calls;
    }
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(log.steps, std::vector<double>(1000, 0.5));
    EXPECT_EQ(engine.frameCount(), 1000u);
    // With the play over, frame passes on its own step again and the signal is not repeated.
    engine.frame(0.25);
    EXPECT_EQ(log.steps.back(), 0.25);
    EXPECT_EQ(played, 1);
}

TEST(Engine, ReadsTheWallClockItIsGiven) {
    HeadlessPlatform platform;
    Engine engine(platform);
    // The system's: some time after 2020 in UTC milliseconds.
    EXPECT_GT(engine.wallClockMs(), 1'577'836'800'000);
    engine.setWallClock([] { return std::int64_t{42}; });
    EXPECT_EQ(engine.wallClockMs(), 42);
}

TEST(Engine, PostedTasksRunOnTheMainThreadAtTheNextFrame) {
    HeadlessPlatform platform;
    Engine engine(platform);
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        engine.postToMainThread([&] {
            ranOn.push_back(std::this_thread::get_id());
            engine.postToMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        });
    });
    // Joining first means the task is queued before the frame and no other thread touches ranOn
    // during the checks. The list being empty here shows that posting does not run the task on the
    // poster's thread.
    poster.join();
    EXPECT_TRUE(ranOn.empty());
    engine.frame(0.1);
    ASSERT_EQ(ranOn.size(), 1u);  // the task it posted waits for the next frame
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    engine.frame(0.1);
    EXPECT_EQ(ranOn.size(), 2u);
}

TEST(Engine, DrawsEachFrameClearedAtTheWindowSizeAndSignalsResizes) {
    HeadlessPlatform platform(300, 200);
    Engine engine(platform);
    Entity e;
    e.add<FillSprite>(0xFFFFFF, 10, 10);
    engine.root().addChild(e);
    engine.frame(0.016);
    EXPECT_EQ(platform.recorder().frameWidth(), 300);
    EXPECT_EQ(platform.recorder().drawCalls(), 1);

    std::vector<int> sizes;
    auto connection = engine.resized.connect([&](int w, int h) { sizes.insert(sizes.end(), {w, h}); });
    // The platform holds the size and the engine gives the signal, so both are told. The single
    // pair in sizes shows that the two calls together signal once.
    platform.setWindowSize(640, 480);
    engine.windowResized(640, 480);
    EXPECT_EQ(sizes, (std::vector<int>{640, 480}));
    engine.frame(0.016);
    EXPECT_EQ(platform.recorder().frameHeight(), 480);
}

TEST(Engine, SteadyFrameAllocatesNothing) {
    HeadlessPlatform platform;
    Engine engine(platform);
    std::vector<std::unique_ptr<Entity>> entities;
    for (int i = 0; i < 100; ++i) {
        entities.push_back(std::make_unique<Entity>());
        auto& fill = entities.back()->add<FillSprite>(0xFF8800, 10, 10);
        fill.setXY(i, i).rotation.pulse(0, 90, 1);
        fill.alpha = i % 2 ? 1.0 : 0.5;
        engine.root().addChild(*entities.back());
    }
    // Two frames and a pointer move run before the count starts, so memory taken on first use is
    // not charged to the steady frames.
    engine.frame(0.016);
    engine.pointerMove(5, 5, false);
    engine.frame(0.016);
    const testsupport::AllocationScope scope;
    for (int k = 0; k < 30; ++k) {
        // x goes back and forth between 5 and 6, so pointer handling is counted together with the
        // frame.
        engine.pointerMove(5 + k % 2, 5, false);
        engine.frame(0.016);
    }
    EXPECT_EQ(scope.count(), 0u);
}

// A stage of 1136x640 letterboxed into a wider window: scale 1 at x = 100, clipped to the stage.
TEST(HeadlessPlatform, OffscreenRenderShowsTheStageBetweenBlackBars) {
    HeadlessPlatform platform(1336, 640);
    Engine engine(platform);
    Entity container, item, overhang;
    auto& stage = container.add<FillSprite>(0x0000FF, 1136, 640);
    stage.setXY(100, 0);
    stage.scissor = Rect{0, 0, 1136, 640};
    // With the stage's offset of 100 added, this fill covers x 110..160 and y 20..60 of the
    // window. The overhang would cover x 80..110, but the stage's scissor cuts its children too
    // and leaves x 100..110.
    item.add<FillSprite>(0xFF0000, 50, 40).setXY(10, 20);
    overhang.add<FillSprite>(0x00FF00, 30, 30).setXY(-20, 300);  // half of it lies in the left bar
    container.addChild(item);
    container.addChild(overhang);
    engine.root().addChild(container);
    engine.frame(0.016);

    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(platform.renderOffscreen(engine, rgba));
    ASSERT_EQ(rgba.size(), 1336u * 640 * 4);
    const struct {
        int x, y;
        Rgb expected;
    } probes[] = {
        {50, 100, {0, 0, 0}},    {1290, 600, {0, 0, 0}},  // the bars
        {111, 21, {255, 0, 0}},  {159, 59, {255, 0, 0}},  // the fill's corners
        {161, 21, {0, 0, 255}},  {111, 61, {0, 0, 255}},  // just outside it: the stage
        {105, 310, {0, 255, 0}}, {95, 310, {0, 0, 0}},    // the overhang is cut at the stage edge
    };
    for (const auto& p : probes) EXPECT_EQ(pixel(rgba, 1336, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST(HeadlessPlatform, ScreenshotDrawsTheSameTexturesIntoAPng) {
    HeadlessPlatform platform(64, 32);
    Engine engine(platform);
    std::vector<std::uint8_t> texels(16 * 16 * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) texels[i + 1] = texels[i + 3] = 255;  // opaque green
    Texture t;
    t.page = platform.renderer().createTexture(16, 16, texels.data());
    t.pageWidth = t.pageHeight = t.width = t.height = 16;
    t.opaque = true;
    Entity e;
    // Covers 8..24 both ways, so (10, 10) reads green and (30, 10) the cleared black.
    e.add<ImageSprite>(t).setXY(8, 8);
    engine.root().addChild(e);

    const auto path = std::filesystem::temp_directory_path() / "sb_headless_screenshot.png";
    // No frame is run first: the screenshot draws the tree itself. Decoding the file again checks
    // what was written to disk, not a buffer in memory.
    ASSERT_TRUE(platform.screenshot(engine, path.string()));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(platform.readFile(path.string(), bytes));
    DecodedImage image;
    ASSERT_TRUE(platform.decodeImage(bytes, image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(pixel(image.rgba, 64, 10, 10), (Rgb{0, 255, 0}));
    EXPECT_EQ(pixel(image.rgba, 64, 30, 10), (Rgb{0, 0, 0}));
    std::filesystem::remove(path);
}
