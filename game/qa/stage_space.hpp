#pragma once

#include "engine/display/geometry.hpp"

namespace engine {
class Engine;
}
class Main;

namespace qa {

// The letterbox's mapping from stage points to window pixels (the identity before the stage exists).
engine::Affine windowFromStage(const Main& main);
engine::Point stageToWindow(const Main& main, engine::Point stage);
// The stage point that maps back closest to this window pixel (exactly, wherever a double allows), so that a
// recorded pointer event replays at the same place.
engine::Point windowToStage(const Main& main, engine::Point window);

// A touch at a stage point, as a finger makes it: pointer-in and down, then up and pointer-out.
void pressAt(const Main& main, engine::Point stage);
// The same touch at a window pixel.
void pressAtWindow(engine::Engine& engine, engine::Point window);

}  // namespace qa
