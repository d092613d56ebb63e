#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "tutorial/guide_step.hpp"

// Step 4: once there are coins to spend, the girl comes in from the right and points at the garage button,
// then, in the hangar, at the first upgrade; buying any upgrade completes the step. She and her bubble are
// mirrored, the text mirrored back so that it reads.
class AngarTutorial : public GuideStep {
public:
    SB_COMPONENT_NAME(AngarTutorial)
    explicit AngarTutorial(TutorialHost& tutorialManager);

    void onUpdate(double dt) override;

    std::unique_ptr<engine::Entity> finger;
    engine::Connection connection;
    // The show has begun: the money reached the first upgrade's price while the step was attached.
    bool isStart = false;

private:
    void start();
    void onEnterAngar();
    void onUpgradeTank();
};
