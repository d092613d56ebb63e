#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Marks a layer (an entity without a sprite) within which sprites set `drawOnTop` are drawn after the rest of
// the layer, so that many such sprites on one atlas page go to the renderer as one batch.
class OnTopGroup final : public ComponentKindOf<OnTopGroup> {
public:
    SB_COMPONENT_NAME(OnTopGroup)
};

}  // namespace engine
