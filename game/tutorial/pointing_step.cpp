/*
 * Shows the guide on attachment, then after the pointer's delay the finger, and passes each
 * emission of the chosen event to countEvent until one completes the step.
 */
#include "tutorial/pointing_step.hpp"

#include "engine/anim/script.hpp"
#include "shell/session.hpp"
#include "tutorial/finger.hpp"

namespace {
constexpr double kGirlInX = 120;
}  // namespace

PointingStep::PointingStep(TutorialHost& tutorialManager, std::string_view textPath, engine::Point textAt,
                           const Pointer& pointer)
    : GuideStep(tutorialManager, textPath, textAt), pointer_(pointer) {}

void PointingStep::onAdded() {
    GuideStep::onAdded();
    attachGuide();
    showGuide(kGirlInX);
    script->run(engine::sequence(
        engine::delay(pointer_.after), engine::call([this] {
            owner()->addChild(*(finger = makeFinger(manager.session().pack(), pointer_.at.x, pointer_.at.y)));
            // The member pointer picks the signal out of the run's events; connecting after
            // makeFinger means onEvent has a finger to hide.
            connection = (manager.session().events.*pointer_.event).connect([this] { onEvent(); });
        })));
}

void PointingStep::onEvent() {
    if (!countEvent()) return;
    connection.disconnect();
    manager.tutorialComplete(*owner());
    hideGuide(*finger, {});
}
