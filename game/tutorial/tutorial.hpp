#pragma once

#include "engine/core/component.hpp"

// A step's pause: how long the manager waits, after the step before has completed, before it attaches this
// one.
class Tutorial : public engine::ComponentKindOf<Tutorial> {
public:
    SB_COMPONENT_NAME(Tutorial)
    explicit Tutorial(double seconds) : elapsed(seconds) {}

    double elapsed;
};
