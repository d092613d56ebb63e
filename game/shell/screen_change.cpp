/*
 * Wraps a screen in a scene entity and slides it in as the whole stack.
 */
#include "shell/screen_change.hpp"

#include "engine/scene/director.hpp"
#include "engine/scene/scene.hpp"
#include "shell/session.hpp"

namespace {

constexpr double kSlideSeconds = 0.4;

}  // namespace

std::unique_ptr<engine::Entity> makeScreenScene(std::unique_ptr<Screen> screen) {
    auto scene = std::make_unique<engine::Entity>();
    scene->add<engine::Scene>();
    // Added last, so a screen that builds itself on being added finds the scene marker already
    // there.
    scene->addComponent(std::move(screen));
    return scene;
}

void changeScreen(Session& run, std::unique_ptr<Screen> screen) {
    run.director.unwindToScene(makeScreenScene(std::move(screen)), engine::SlideTransition{kSlideSeconds});
}
