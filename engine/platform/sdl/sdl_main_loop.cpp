/*
 * Runs the engine against SDL's performance counter, sleeping off what is left of each display
 * period. Events come first in each round, as they can end the loop or make the engine inactive.
 */
#include "engine/platform/sdl/sdl_main_loop.hpp"

#include <SDL.h>

#include "engine/platform/sdl/sdl_event_pump.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {
namespace {

// Frames are paced to the display even where vsync is asked for but does not block (a virtual display).
double framePeriod(SDL_Window* window) {
    SDL_DisplayMode mode;
    // SDL gives a rate of 0 when it is unknown; 60 Hz then stands in.
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return 1.0 / mode.refresh_rate;
    return 1.0 / 60;
}

}  // namespace

void runMainLoop(SdlPlatform& platform, Engine& engine, const std::function<bool()>& afterFrame) {
    SdlEventPump pump(platform, engine);
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const double period = framePeriod(platform.window());
    Uint64 last = SDL_GetPerformanceCounter();
    while (true) {
        if (!engine.active()) {
            if (!pump.pump(100)) break;
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (!pump.pump()) break;
        // The events just handled may have made the engine inactive; the next round then waits
        // instead.
        if (!engine.active()) continue;
        const Uint64 start = SDL_GetPerformanceCounter();
        engine.frame(static_cast<double>(start - last) / ticksPerSecond);
        last = start;
        if (afterFrame && !afterFrame()) return;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        // At 60 Hz with 5 ms spent, 11.67 ms are left and the delay is cut to 11.
        if (spent + 0.001 < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
    }
    // The window was closed.
    engine.quit();
}

}  // namespace engine
