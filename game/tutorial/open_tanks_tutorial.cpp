/*
 * Sets the leaving times: the fill is clear 0.3 + 0.4 = 0.7 seconds after the press, before the
 * detach at 1.1.
 */
#include "tutorial/open_tanks_tutorial.hpp"

OpenTanksTutorial::OpenTanksTutorial(TutorialHost& tutorialManager)
    : ContinueStep(tutorialManager, "tutorials/when_text", {.mindFade = 0.4, .girlX = -300, .detachAfter = 1.1},
                   {.after = 0.3, .seconds = 0.4}) {}
