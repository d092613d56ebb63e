/*
 * Configures the shared ContinueStep with the welcome text, its fade values and its timing.
 */
#include "tutorial/welcome_tutorial.hpp"

WelcomeTutorial::WelcomeTutorial(TutorialHost& tutorialManager)
    : ContinueStep(tutorialManager, "tutorials/welcome_text", {.mindFade = 0.2, .girlX = -200, .detachAfter = 0.8},
                   {.after = 0.5, .seconds = 0.2}) {}
