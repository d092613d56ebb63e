/*
 * Has the finger appear at (880, 200) after 1.1 seconds and counts emissions of eventHurtEnemy
 * from then on.
 */
#include "tutorial/hurt_enemy_tutorial.hpp"
#include "tutorial/tutorial_events.hpp"

HurtEnemyTutorial::HurtEnemyTutorial(TutorialHost& tutorialManager)
    : PointingStep(tutorialManager, "tutorials/enemy", {270, 110},
                   {.at = {880, 200}, .after = 1.1, .event = &TutorialEvents::eventHurtEnemy}) {}
