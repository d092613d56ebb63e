/*
 * Shows the finger as soon as the step is attached, listens for the return from the hangar from
 * onStart on, and then completes and detaches the step without a fade.
 */
#include "tutorial/back_to_game_tutorial.hpp"

#include "shell/session.hpp"
#include "tutorial/finger.hpp"

namespace {
constexpr double kFingerX = -50;
constexpr double kFingerY = 440;
}  // namespace

void BackToGameTutorial::onAdded() {
    owner()->addChild(*(finger = makeFinger(manager.session().pack(), kFingerX, kFingerY)));
}

void BackToGameTutorial::onStart() {
    connection = manager.session().events.eventBackToGame.connect([this] { onBackToGame(); });
}

void BackToGameTutorial::onBackToGame() {
    connection.disconnect();
    manager.tutorialComplete(*owner());
    owner()->detach();
}
