/*
 * Polls the money on each update until there is enough, then brings the guide in and follows two
 * events in turn. A single connection member serves both: entering the hangar moves the finger and
 * swaps the awaited event for the upgrade. The upgrade completes the step and sends the guide out.
 */
#include "tutorial/angar_tutorial.hpp"

#include "engine/anim/script.hpp"
#include "engine/display/sprite.hpp"
#include "shell/session.hpp"
#include "tutorial/finger.hpp"

namespace {

constexpr double kStartMoney = 10;
constexpr engine::Point kGirlAt{1200, 300};
constexpr engine::Point kMindAt{650, 200};
constexpr double kGirlInX = 980;
constexpr double kGirlOutX = 1300;
constexpr double kFingerAfter = 0.3;
constexpr engine::Point kGarageFinger{-50, 440};
// Mirrored, so that the hand comes from the left and its tip lands on tank 1's damage price.
constexpr engine::Point kUpgradeFinger{420, 140};

}  // namespace

AngarTutorial::AngarTutorial(TutorialHost& tutorialManager)
    : GuideStep(tutorialManager, "tutorials/upgrade_text") {
    girl->setXY(kGirlAt.x, kGirlAt.y);
    girl->scaleX = -1;
    mind->setXY(kMindAt.x, kMindAt.y);
    mind->scaleX = -1;
    // The text is a child of the mirrored bubble, so -1 times -1 gives 1 again.
    text->scaleX = -1;
}

void AngarTutorial::onUpdate(double /*dt*/) {
    // isStart keeps the show from beginning again on later updates while the money stays high
    // enough.
    if (!isStart && manager.session().model.data().money >= kStartMoney) start();
}

void AngarTutorial::start() {
    isStart = true;
    attachGuide();
    showGuide(kGirlInX);
    script->run(engine::sequence(
        engine::delay(kFingerAfter), engine::call([this] {
            owner()->addChild(*(finger = makeFinger(manager.session().pack(), kGarageFinger.x, kGarageFinger.y)));
            // Connected only once the finger exists, as both handlers use it.
            connection = manager.session().events.eventEnterAngar.connect([this] { onEnterAngar(); });
        })));
}

void AngarTutorial::onEnterAngar() {
    connection = manager.session().events.eventUpgradeTank.connect([this] { onUpgradeTank(); });
    engine::Sprite& hand = *engine::spriteOf(*finger);
    hand.setScaleXY(-1, 1);
    hand.setXY(kUpgradeFinger.x, kUpgradeFinger.y);
}

void AngarTutorial::onUpgradeTank() {
    connection.disconnect();
    manager.tutorialComplete(*owner());
    hideGuide(*finger, {.girlX = kGirlOutX});
}
