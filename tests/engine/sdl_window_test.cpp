#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/sdl/sdl_main_loop.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/runtime/engine.hpp"

using namespace engine;

// libdbus, which SDL's video brings up, keeps one buffer until exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// A real window needs a display (run under xvfb-run); without one the test skips. Drawn through OpenGL,
// whatever its driver.
std::unique_ptr<SdlPlatform> openWindow(int width, int height) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return nullptr;
    try {
        SdlPlatform::Options options;
        options.width = width;
        options.height = height;
        options.forceOpenGl = true;
        return std::make_unique<SdlPlatform>(options);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

std::uint32_t rgbAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2];
}

// Two 64 x 64 images, one after the other: four solid quadrants (red, green / blue, yellow), so that a
// mirrored copy shows which way it was turned, and one solid grey.
std::vector<std::uint8_t> testImages() {
    constexpr std::uint32_t kQuadrants[2][2] = {{0xE02020, 0x20C040}, {0x2040E0, 0xE0D020}};
    std::vector<std::uint8_t> rgba(2 * 64 * 64 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t rgb = y < 64 ? kQuadrants[y / 32][x / 32] : 0xA0A0A0;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            p[0] = rgb >> 16;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = rgb & 0xFF;
            p[3] = 255;
        }
    }
    return rgba;
}

// The scene both renderers draw: a stage letterboxed into the window like the game's, holding one image
// plain, mirrored every way, scaled, rotated, half see-through and between pixels, and two grey halves side by
// side as the battle backgrounds are.
struct MirrorScene {
    MirrorScene(Engine& engine, int windowWidth, int windowHeight) {
        const std::vector<std::uint8_t> rgba = testImages();
        // One page each, so that filtering at an image's edge samples nothing of the other.
        for (Texture* texture : {&quadrants, &half}) {
            texture->page = engine.platform().renderer().createTexture(
                64, 64, rgba.data() + (texture == &half ? 64 * 4 * 64 : 0));
            texture->pageWidth = texture->pageHeight = texture->width = texture->height = 64;
            texture->opaque = true;
        }

        const double scale = std::min(windowWidth / 1136.0, windowHeight / 640.0);
        auto& backdrop = stage.add<FillSprite>(0x000000, 1136, 640);
        backdrop.setScale(scale).setXY((windowWidth - 1136 * scale) / 2, (windowHeight - 640 * scale) / 2);
        engine.root().addChild(stage);

        struct Placed {
            double x, y, scaleX, scaleY, rotation, alpha;
        };
        constexpr Placed kImages[] = {
            {100, 100, 1, 1, 0, 1},      {300, 100, -1, 1, 0, 1},        {400, 100, 1, -1, 0, 1},
            {600, 200, -1, -1, 0, 1},    {700, 300, -2, 3, 0, 1},        {850.25, 420.5, 0.7, 0.7, 0, 1},
            {900, 120, 1.3, 1.3, 30, 1}, {1000, 400, -0.8, 1, -65, 0.6}, {230.5, 250.75, 1, 1, 0, 0.5},
        };
        for (const Placed& p : kImages) {
            auto& image = make(stage).add<ImageSprite>(quadrants);
            image.setXY(p.x, p.y);
            image.scaleX = p.scaleX;
            image.scaleY = p.scaleY;
            image.rotation = p.rotation;
            image.setAlpha(p.alpha);
        }
        // Two halves at a fractional place and scale, the right one placed at the left one's width.
        auto& left = make(stage).add<ImageSprite>(half);
        left.setXY(100.3, 400);
        left.setScale(2.7);
        auto& right = make(*left.owner()).add<ImageSprite>(half);
        right.setXY(64, 0);
    }

    Entity& make(Entity& parent) {
        parts.push_back(std::make_unique<Entity>());
        parent.addChild(*parts.back());
        return *parts.back();
    }

    Texture quadrants, half;
    Entity stage;
    std::vector<std::unique_ptr<Entity>> parts;
};

}  // namespace

TEST(SdlWindow, TheSoftwareRendererDrawsEverySpriteAsTheOpenGlWindowDoes) {
    struct Case {
        int width, height;
    };
    for (const auto& [width, height] : {Case{1136, 640}, Case{1600, 600}, Case{800, 600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto window = openWindow(width, height);
        if (!window) GTEST_SKIP() << "no display";
        if (std::string_view(window->sdlRenderer().driverName()) == "software") GTEST_SKIP() << "no OpenGL here";
        Engine windowEngine(*window);
        MirrorScene windowScene(windowEngine, width, height);
        window->sdlRenderer().setKeepPixels(true);
        windowEngine.frame(1.0 / 60);
        std::vector<std::uint8_t> drawn;
        int w = 0, h = 0;
        ASSERT_TRUE(window->sdlRenderer().readPixels(drawn, w, h));
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);

        HeadlessPlatform headless(width, height);
        Engine headlessEngine(headless);
        MirrorScene headlessScene(headlessEngine, width, height);
        headlessEngine.frame(1.0 / 60);
        std::vector<std::uint8_t> shot;
        ASSERT_TRUE(headless.renderOffscreen(headlessEngine, shot));
        ASSERT_EQ(shot.size(), drawn.size());

        // Blending and filtering may round a level or two apart; a misplaced edge or a texel filtered from
        // elsewhere differs by a whole colour.
        int differing = 0;
        for (std::size_t i = 0; i < shot.size(); ++i) differing += std::abs(int(shot[i]) - int(drawn[i])) > 8;
        EXPECT_EQ(differing, 0) << "channels differing between the software and the OpenGL picture";
    }
}

TEST(SdlWindow, AReleasedPageComesBackFromItsSourceWhenRestoredOrDrawn) {
    auto platform = openWindow(4, 4);
    if (!platform) GTEST_SKIP() << "no display";
    SdlRenderer& renderer = platform->sdlRenderer();
    renderer.setKeepPixels(true);
    // Red, opaque.
    std::vector<std::uint8_t> pixels(2 * 2 * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    int sourced = 0;
    const auto source = [&](std::vector<std::uint8_t>& rgba) {
        ++sourced;
        rgba = pixels;
        return true;
    };
    const TextureHandle page = renderer.createTexture(2, 2, pixels.data(), source);
    const TextureHandle plain = renderer.createTexture(2, 2, pixels.data());
    EXPECT_FALSE(renderer.releaseTexture(plain)) << "nothing to come back from";
    const TextureHandle later = renderer.createTexture(2, 2, nullptr, source);
    EXPECT_EQ(sourced, 0) << "a page made without pixels waits for them";

    ASSERT_TRUE(renderer.releaseTexture(page));
    EXPECT_TRUE(renderer.restoreTexture(page));
    EXPECT_EQ(sourced, 1);
    ASSERT_TRUE(renderer.releaseTexture(page));
    // Drawn while let go: back at once, not a hole.
    for (const TextureHandle texture : {page, later}) {
        renderer.beginFrame(platform->windowWidth(), platform->windowHeight());
        const Vertex quad[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                {4, 0, 255, 255, 255, 255, 1, 0},
                                {0, 4, 255, 255, 255, 255, 0, 1},
                                {4, 4, 255, 255, 255, 255, 1, 1}};
        const int indices[6] = {0, 1, 2, 2, 1, 3};
        renderer.drawTriangles(texture, quad, indices, BlendMode::None);
        renderer.endFrame();
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(renderer.readPixels(rgba, width, height));
        EXPECT_EQ(rgbAt(rgba, width, 1, 1), 0xFF0000u);
    }
    EXPECT_EQ(sourced, 3);
}

TEST(SdlWindow, DrawsInSoftwareExactlyWhereOpenGlRasterisesOnTheProcessor) {
    struct Case {
        const char* renderer;
        bool software;
    };
    constexpr Case kCases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : kCases) EXPECT_EQ(isSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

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
