#pragma once

#include <optional>

#include "engine/display/geometry.hpp"
#include "engine/display/sprite.hpp"

namespace engine {

// Where a sprite ends up, for scene dumps and tests: the bounding box of its area (its hit area, or an empty
// box at its origin), its world alpha, the scissor that clips it (its own intersected with its ancestors'),
// and whether it and every ancestor sprite are visible. Boxes are in window pixels, or in the own space of
// `space` when given (the stage container's, for stage coordinates).
struct SpriteGeometry {
    Rect bounds;
    double alpha = 1;
    std::optional<Rect> clip;
    bool visible = true;
};

SpriteGeometry spriteGeometry(const Sprite& sprite, const Sprite* space = nullptr);

}  // namespace engine
