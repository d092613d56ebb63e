#pragma once

#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"

namespace engine {
class AssetPack;
}

// An image that grows slightly under the pointer and clicks the moment it is pressed.
class Button : public engine::ComponentKindOf<Button> {
public:
    SB_COMPONENT_NAME(Button)
    // The image comes from `pack`, or from the game pack when none is given.
    explicit Button(std::string_view path, const engine::AssetPack* pack = nullptr);

    void setXY(double x, double y);
    // The rest scale; a negative factor mirrors the image.
    void setScaleXY(double x, double y);

    void onAdded() override;
    void onClick();
    void onPointerIn();
    void onPointerOut();

    // Anchored at its centre, so the button's position is the centre of its image.
    engine::ImageSprite& normalSprite;
    double scaleX = 1;
    double scaleY = 1;
    engine::Signal<> eventClick;

private:
    explicit Button(std::unique_ptr<engine::ImageSprite> image);

    // Held until the button is added; then the image is its entity's sprite.
    std::unique_ptr<engine::ImageSprite> image_;
    engine::Connection pressConnection_;
    engine::Connection inConnection_;
    engine::Connection outConnection_;
};
