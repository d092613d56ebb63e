/*
 * Dims the stage, shows the guide and, after a wait, a pulsing prompt whose appearance arms the
 * fill for one press. That press completes the step and starts the hide. The constructor only
 * builds the entities; onAdded attaches them and needs the script that GuideStep::onAdded creates.
 */
#include "tutorial/continue_step.hpp"

#include "engine/anim/script.hpp"
#include "engine/assets/asset_pack.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kDim = 0.5;
constexpr double kDimFade = 0.3;
constexpr double kGirlInX = 120;
constexpr engine::Point kPromptAt{350, 320};
constexpr double kPromptAfter = 2.3;
// One swing of the prompt from clear to full and back.
constexpr double kPromptPeriod = 1.2;

}  // namespace

ContinueStep::ContinueStep(TutorialHost& tutorialManager, std::string_view textPath, const Hide& hide,
                           const FillFade& fillFade)
    : GuideStep(tutorialManager, textPath), hide_(hide), fillFade_(fillFade) {
    fillEntity_ = std::make_unique<engine::Entity>();
    fill = &fillEntity_->add<engine::FillSprite>(0x000000, stage::width, stage::height);
    fill->alpha = 0;
    continEntity_ = std::make_unique<engine::Entity>();
    contin = &continEntity_->add<engine::ImageSprite>(manager.session().pack().image("tutorials/click_text"));
    contin->setXY(kPromptAt.x, kPromptAt.y);
    // A press on the prompt itself goes through to the fill, which is what listens.
    contin->pointerEnabled = false;
}

void ContinueStep::onAdded() {
    GuideStep::onAdded();
    // The fill goes in before the guide and the prompt, so that it lies beneath them.
    owner()->addChild(*fillEntity_);
    attachGuide();
    script->run(engine::animateTo(fill->alpha, kDim, kDimFade));
    showGuide(kGirlInX);
    script->run(engine::sequence(engine::delay(kPromptAfter), engine::call([this] { showPrompt(); })));
}

void ContinueStep::showPrompt() {
    owner()->addChild(*continEntity_);
    contin->alpha.pulse(0, 1, kPromptPeriod);
    press_ = fill->pointerDown.connect([this](const engine::PointerEvent&) { onPressFill(); });
}

void ContinueStep::onPressFill() {
    // Only the first press counts; the fill goes on taking presses until the step has gone.
    press_.disconnect();
    manager.tutorialComplete(*owner());
    hideGuide(*continEntity_, hide_);
    // This has to follow hideGuide, whose stopAll would otherwise end the fade before it ran.
    script->run(
        engine::sequence(engine::delay(fillFade_.after), engine::animateTo(fill->alpha, 0, fillFade_.seconds)));
}
