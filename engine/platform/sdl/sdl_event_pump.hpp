#pragma once

#include <cstdint>

union SDL_Event;

namespace engine {

class Engine;
class SdlPlatform;

// Turns SDL's events into the engine's: the mouse and the first finger as the one pointer, in window pixels;
// window size changes; focus, minimising and hiding as activity; the quit request.
class SdlEventPump {
public:
    SdlEventPump(SdlPlatform& platform, Engine& engine) : platform_(platform), engine_(engine) {}

    // Handles every waiting event, first waiting up to `waitMilliseconds` for one; false once quit was asked.
    bool pump(int waitMilliseconds = 0);
    void handle(const SDL_Event& event);

private:
    void handleWindow(const SDL_Event& event);
    void updateActivity();

    SdlPlatform& platform_;
    Engine& engine_;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool hidden_ = false;
    bool background_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
};

}  // namespace engine
