#pragma once

#include "tutorial/pointing_step.hpp"

// Step 2: eight taps on enemies, with the finger on the first enemy's slot.
class HurtEnemyTutorial : public PointingStep {
public:
    SB_COMPONENT_NAME(HurtEnemyTutorial)
    explicit HurtEnemyTutorial(TutorialHost& tutorialManager);

    // Taps still to come.
    int counter = 8;

protected:
    bool countEvent() override { return --counter <= 0; }
};
