#pragma once

#include "tutorial/continue_step.hpp"

// Step 5: over the hangar, the girl tells of the tanks that coins unlock.
class OpenTanksTutorial : public ContinueStep {
public:
    SB_COMPONENT_NAME(OpenTanksTutorial)
    explicit OpenTanksTutorial(TutorialHost& tutorialManager);
};
