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
    // The image and the click sound come from `pack`.
    Button(const engine::AssetPack& pack, std::string_view path);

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
    Button(const engine::AssetPack& pack, std::unique_ptr<engine::ImageSprite> image);

    const engine::AssetPack& pack_;

    // Held until the button is added; then the image is its entity's sprite.
    std::unique_ptr<engine::ImageSprite> image_;
    engine::Connection pressConnection_;
    engine::Connection inConnection_;
    engine::Connection outConnection_;
};
