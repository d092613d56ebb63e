#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "tutorial/tutorial_step.hpp"

// Step 6: only the finger, on the back button, until the player leaves the hangar; then the step is gone at
// once and the tutorial is complete.
class BackToGameTutorial : public TutorialStep {
public:
    SB_COMPONENT_NAME(BackToGameTutorial)
    explicit BackToGameTutorial(TutorialHost& tutorialManager) : TutorialStep(tutorialManager) {}

    void onAdded() override;
    // The first update after the manager attached the step.
    void onStart() override;

    std::unique_ptr<engine::Entity> finger;
    engine::Connection connection;

private:
    void onBackToGame();
};
