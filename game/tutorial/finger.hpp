#pragma once

#include <memory>

#include "engine/core/entity.hpp"

namespace engine {
class AssetPack;
}

// The looping finger that points where to act, in an entity of its own at (x, y). It takes no presses, so
// they reach what it points at; the tip of its hand lands about (100, 118) from (x, y).
std::unique_ptr<engine::Entity> makeFinger(const engine::AssetPack& pack, double x, double y);
