#pragma once

#include <functional>

namespace engine {

class Engine;
class SdlPlatform;

// The desktop's frame loop on the real clock: events, then one frame with the time since the last one (the
// engine caps it at 1 s). While the application is inactive it runs no frames and sleeps in SDL's event wait;
// the time away does not count. Returns when the window is closed, after Engine::quit, or when `afterFrame`
// returns false.
void runMainLoop(SdlPlatform& platform, Engine& engine, const std::function<bool()>& afterFrame = {});

}  // namespace engine
