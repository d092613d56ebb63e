/*
 * Waits for a single eventSkillOn, with the finger at (310, 440) from 0.3 seconds after the step
 * is attached.
 */
#include "tutorial/skill_tutorial.hpp"
#include "tutorial/tutorial_events.hpp"

SkillTutorial::SkillTutorial(TutorialHost& tutorialManager)
    : PointingStep(tutorialManager, "tutorials/skills", kTextAt,
                   {.at = {310, 440}, .after = 0.3, .event = &TutorialEvents::eventSkillOn}) {}
