#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/display/fill_sprite.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/platform/sdl/sdl_main_loop.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"

using namespace engine;

// libdbus, which SDL's video brings up, keeps one buffer until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// A real window needs a display (run under xvfb-run); without one the test skips.
std::unique_ptr<SdlPlatform> openWindow(int width, int height) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
    try {
        SdlPlatform::Options options;
        options.width = width;
        options.height = height;
        return std::make_unique<SdlPlatform>(options);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

std::uint32_t rgbAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
}

}  // namespace

TEST(SdlWindow, DrawsTheTreeIntoAnAcceleratedWindowAndFollowsResizes) {
    auto platform = openWindow(800, 450);
    if (!platform) GTEST_SKIP() << "no display";
    Engine engine(*platform);
    EXPECT_EQ(platform->windowWidth(), 800);
    EXPECT_STRNE(platform->sdlRenderer().driverName(), "software") << "Mesa gives an OpenGL renderer";

    // A stage letterboxed into the window at half size, with a rotated, faded red square on it.
    Entity stage, square;
    auto& backdrop = stage.add<FillSprite>(0x2050A0, 1136, 640);
    backdrop.setScale(0.5).setXY(116, 65);
    backdrop.scissor = Rect{0, 0, 1136, 640};
    auto& red = square.add<FillSprite>(0xFF0000, 200, 200);
    red.setXY(568, 320).centerAnchor();
    red.rotation = 45;
    stage.addChild(square);
    engine.root().addChild(stage);

    std::vector<int> sizes;
    auto connection = engine.resized.connect([&](int w, int h) { sizes.insert(sizes.end(), {w, h}); });
    platform->sdlRenderer().setKeepPixels(true);
    int frames = 0;
    runMainLoop(*platform, engine, [&] {
        if (++frames == 5) platform->setWindowSize(900, 500);
        return frames < 30;
    });
    EXPECT_GE(engine.frameCount(), 30u);

    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(platform->sdlRenderer().readPixels(rgba, w, h));
    EXPECT_EQ(sizes, (std::vector<int>{900, 500}));
    EXPECT_EQ(w, platform->windowWidth());
    EXPECT_EQ(rgbAt(rgba, w, 116 + 284, 65 + 160), 0xFF0000u);  // the square's centre
    EXPECT_EQ(rgbAt(rgba, w, 130, 80), 0x2050A0u);              // the stage
    EXPECT_EQ(rgbAt(rgba, w, 50, 200), 0u);                     // the bar left of it

    const auto path = std::filesystem::temp_directory_path() / "sb_window_test.png";
    EXPECT_TRUE(platform->savePng(path.string(), w, h, rgba));
}
