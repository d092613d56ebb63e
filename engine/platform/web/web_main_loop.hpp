#pragma once

#include <functional>

namespace engine {

class Engine;
class WebPlatform;

// The page's frame loop on the real clock: each animation frame runs one engine frame with the time since the
// previous one. The page's events reach the engine between frames: the mouse and the first finger as the one
// pointer, the canvas's new size, and the page hidden or shown as the application inactive or active (no
// frames, no sound). `afterFrame` runs after each frame. Returns at once; the browser calls back.
void runWebMainLoop(WebPlatform& platform, Engine& engine, std::function<void()> afterFrame = {});

}  // namespace engine
