#pragma once

#include "tutorial/pointing_step.hpp"

// Step 3: the repair skill, with the finger on its button; the other two skills do not count.
class SkillTutorial : public PointingStep {
public:
    SB_COMPONENT_NAME(SkillTutorial)
    explicit SkillTutorial(TutorialHost& tutorialManager);
};
