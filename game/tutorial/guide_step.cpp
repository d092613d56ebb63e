/*
 * Builds the girl, bubble and text up front and animates them on one script. The expected order is
 * onAdded, which creates the script, then attachGuide, showGuide and at last hideGuide. The base
 * class keeps the three entities, while public pointers give subclasses their sprites to adjust.
 */
#include "tutorial/guide_step.hpp"

#include "engine/anim/script.hpp"
#include "engine/assets/asset_pack.hpp"
#include "shell/session.hpp"

namespace {

constexpr engine::Point kGirlAt{-200, 300};
constexpr engine::Point kMindAt{450, 200};
constexpr double kGirlSlide = 0.2;
constexpr double kMindAfter = 0.3;
constexpr double kMindFade = 0.4;
constexpr double kGirlOutAfter = 0.3;

// An image in a new entity of its own, anchored at its centre.
engine::ImageSprite* makeCentred(const engine::AssetPack& pack, std::unique_ptr<engine::Entity>& entity,
                                 std::string_view path, engine::Point at) {
    entity = std::make_unique<engine::Entity>();
    auto& image = entity->add<engine::ImageSprite>(pack.image(path));
    image.centerAnchor();
    image.setXY(at.x, at.y);
    return &image;
}

}  // namespace

GuideStep::GuideStep(TutorialHost& tutorialManager, std::string_view textPath, engine::Point textAt)
    : TutorialStep(tutorialManager) {
    girl = makeCentred(manager.session().pack(), girlEntity_, "tutorials/girl", kGirlAt);
    mind = makeCentred(manager.session().pack(), mindEntity_, "tutorials/mind", kMindAt);
    text = makeCentred(manager.session().pack(), textEntity_, textPath, textAt);
    girl->pointerEnabled = false;
    mind->pointerEnabled = false;
    mind->alpha = 0;
    // As a child the text moves, mirrors and fades with the bubble, so only the bubble is
    // animated.
    mindEntity_->addChild(*textEntity_);
}

void GuideStep::onAdded() { script = &owner()->add<engine::Script>(); }

void GuideStep::attachGuide() {
    owner()->addChild(*girlEntity_);
    owner()->addChild(*mindEntity_);
}

void GuideStep::showGuide(double girlX) {
    // The two runs overlap: the girl has arrived at 0.2 seconds, and the bubble is full at 0.3 +
    // 0.4 = 0.7.
    script->run(engine::animateTo(girl->x, girlX, kGirlSlide, engine::ease::expoOut));
    script->run(engine::sequence(engine::delay(kMindAfter), engine::animateTo(mind->alpha, 1, kMindFade)));
}

void GuideStep::hideGuide(engine::Entity& pointer, const Hide& hide) {
    // The hide takes over from whatever of the show is still running.
    script->stopAll();
    script->run(engine::animateTo(mind->alpha, 0, hide.mindFade));
    pointer.detach();
    script->run(
        engine::sequence(engine::delay(kGirlOutAfter), engine::animateTo(girl->x, hide.girlX, kGirlSlide)));
    // detachAfter has to outlast the bubble's fade and the girl's slide, which ends at 0.3 + 0.2 =
    // 0.5 seconds; the default is 1.1.
    script->run(engine::sequence(engine::delay(hide.detachAfter), engine::call([this] { owner()->detach(); })));
}
