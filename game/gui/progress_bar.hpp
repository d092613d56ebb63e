#pragma once

#include <memory>

#include "engine/anim/animated_float.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/sprite.hpp"

// A back image with a front image revealed from its left edge by a fraction that the owner drives.
class ProgressBar : public engine::ComponentKindOf<ProgressBar> {
public:
    SB_COMPONENT_NAME(ProgressBar)
    // (x, y) is where the centre of the back goes, in the space of the bar's entity. `percent` must outlive
    // the bar, which only reads it.
    ProgressBar(std::unique_ptr<engine::Sprite> back, std::unique_ptr<engine::Sprite> front, double x, double y,
                const engine::AnimatedFloat& percent);

    void onStart() override;
    void onUpdate(double dt) override;

    engine::Sprite& backLine;
    engine::Sprite& frontLine;
    double x;
    double y;
    const engine::AnimatedFloat& percent;
    // The front's natural width.
    double width;
    // Carries the back as its sprite and the front in its child; built on the bar's first frame.
    std::unique_ptr<engine::Entity> container;

private:
    // Held until the display is built.
    std::unique_ptr<engine::Sprite> back_;
    std::unique_ptr<engine::Sprite> front_;
    std::unique_ptr<engine::Entity> frontEntity_;
};
