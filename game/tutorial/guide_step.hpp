#pragma once

#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/image_sprite.hpp"
#include "tutorial/tutorial_step.hpp"

namespace engine {
class Script;
}

// What five of the six steps share: the girl who slides in from the side and her speech bubble with the
// step's text, which fades in after her. Neither takes presses, so they never cover what the step asks for.
class GuideStep : public TutorialStep {
public:
    engine::ImageSprite* girl = nullptr;
    engine::ImageSprite* mind = nullptr;
    engine::ImageSprite* text = nullptr;
    // The step's own timeline, on the step entity; it stands still until the manager attaches the step.
    engine::Script* script = nullptr;

    void onAdded() override;

protected:
    static constexpr engine::Point kTextAt{268, 110};

    // How a step leaves, in seconds from the moment its action came.
    struct Hide {
        double mindFade = 0.4;
        // Where the girl slides out to, from 0.3 s.
        double girlX = -200;
        double detachAfter = 1.1;
    };

    GuideStep(TutorialHost& tutorialManager, std::string_view textPath, engine::Point textAt = kTextAt);

    // Appends the girl and then the bubble to the step entity.
    void attachGuide();
    // From now: the girl slides to x = girlX, and from 0.3 s the bubble fades in.
    void showGuide(double girlX);
    // From the moment the action came: the bubble fades and the pointer goes, the girl slides out, and then
    // the step leaves the stage for good.
    void hideGuide(engine::Entity& pointer, const Hide& hide);

private:
    std::unique_ptr<engine::Entity> girlEntity_;
    std::unique_ptr<engine::Entity> mindEntity_;
    std::unique_ptr<engine::Entity> textEntity_;
};
