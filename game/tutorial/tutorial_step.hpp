#pragma once

#include "engine/core/component.hpp"

class TutorialManager;

// The kind shared by the six steps, so that a step entity's step is found whichever it is.
class TutorialStep : public engine::ComponentKindOf<TutorialStep> {
public:
    explicit TutorialStep(TutorialManager& tutorialManager) : manager(tutorialManager) {}

    TutorialManager& manager;
};
