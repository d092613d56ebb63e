#pragma once

#include "tutorial/continue_step.hpp"

// Step 1: the girl greets the player over the dimmed battle.
class WelcomeTutorial : public ContinueStep {
public:
    SB_COMPONENT_NAME(WelcomeTutorial)
    explicit WelcomeTutorial(TutorialHost& tutorialManager);
};
