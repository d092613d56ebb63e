#pragma once

#include "engine/anim/ease.hpp"
#include "engine/display/sprite.hpp"

// The title elements' entrance: both scales from 0 to 1 with an overshoot.
inline void popIn(engine::Sprite& sprite) {
    constexpr double kSeconds = 0.4;
    sprite.scaleX.animate(0, 1, kSeconds, engine::ease::backOut);
    sprite.scaleY.animate(0, 1, kSeconds, engine::ease::backOut);
}
