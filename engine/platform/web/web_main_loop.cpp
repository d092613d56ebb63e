#include "engine/platform/web/web_main_loop.hpp"

#include <emscripten.h>

#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_platform.hpp"
#include "engine/runtime/engine.hpp"

// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_page_frame_cost, (double milliseconds), {
    if (window.steelbarrageFrame) window.steelbarrageFrame(milliseconds);
});
// clang-format on

namespace engine {
namespace {

struct Loop {
    WebPlatform* platform = nullptr;
    Engine* engine = nullptr;
    std::function<void()> afterFrame;
    double last = 0;
    // The browser took the WebGL context back: nothing can be drawn until it is restored.
    bool graphicsLost = false;
};
Loop loop;

constexpr double kDecodeMilliseconds = 6;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void runFrame(void*) {
    // An inactive application runs no frames (the browser stops animation frames of a hidden page anyway).
    if (!loop.engine || !loop.engine->active()) return;
    web_page::guarded([] {
        const double now = nowSeconds();
        const double dt = now - loop.last;
        loop.last = now;
        loop.engine->frame(dt);
        // What the frame cost here, update and draw submission, for the page's measurements.
        sb_page_frame_cost(emscripten_get_now() - now * 1000.0);
        // A few milliseconds of each frame go to decoding the sounds, the music above all.
        loop.platform->audioDevice().decodeLater(kDecodeMilliseconds);
        if (loop.afterFrame) loop.afterFrame();
    });
}

}  // namespace

void runWebMainLoop(WebPlatform& platform, Engine& engine, std::function<void()> afterFrame) {
    loop = {&platform, &engine, std::move(afterFrame), nowSeconds()};
    EM_ASM({
        if (window.steelbarrageAttach) window.steelbarrageAttach();
    });
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, false);
}

}  // namespace engine

extern "C" {

// kind: 0 down, 1 move, 2 up; positions in canvas pixels.
EMSCRIPTEN_KEEPALIVE void sb_pointer(int kind, double x, double y, int touch) {
    engine::Engine* target = engine::loop.engine;
    if (!target) return;
    engine::web_page::guarded([&] {
        if (kind == 0) target->pointerDown(x, y, touch != 0);
        if (kind == 1) target->pointerMove(x, y, touch != 0);
        if (kind == 2) target->pointerUp(x, y, touch != 0);
    });
}

EMSCRIPTEN_KEEPALIVE void sb_canvas_resized() {
    if (!engine::loop.engine) return;
    engine::web_page::guarded([] {
        if (engine::loop.platform->refreshWindowSize())
            engine::loop.engine->windowResized(engine::loop.platform->windowWidth(),
                                               engine::loop.platform->windowHeight());
    });
}

// The page hidden (the tab switched, the phone's browser put away, the page closing) or shown again.
EMSCRIPTEN_KEEPALIVE void sb_page_visible(int visible) {
    if (!engine::loop.engine || engine::loop.graphicsLost) return;
    // The time away does not count as a frame.
    if (visible) engine::loop.last = engine::nowSeconds();
    engine::web_page::guarded([visible] { engine::loop.engine->setActive(visible != 0); });
}

// The WebGL context lost: the game stands still (saving as when the page is hidden) and its sound pauses.
EMSCRIPTEN_KEEPALIVE void sb_graphics_lost() {
    engine::loop.graphicsLost = true;
    if (engine::loop.engine) engine::web_page::guarded([] { engine::loop.engine->setActive(false); });
}

// The context given back: 1 once the renderer has made its textures again (the page then lets the game go
// on), 0 when it could not.
EMSCRIPTEN_KEEPALIVE int sb_graphics_restored() {
    if (!engine::loop.platform || !engine::loop.graphicsLost) return 0;
    if (!engine::web_page::guarded([] { return engine::loop.platform->glRenderer().restoreContext(); })) return 0;
    engine::loop.graphicsLost = false;
    return 1;
}
}
