#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Marks an entity as a screen for the scene stack.
class Scene final : public ComponentKindOf<Scene> {
public:
    SB_COMPONENT_NAME(Scene)
};

}  // namespace engine
