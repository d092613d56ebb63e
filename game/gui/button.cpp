/*
 * Ties an image sprite's pointer signals to a click and a hover scale. The public constructor
 * looks the image up and passes it to the private one, which keeps a reference and centres it;
 * onAdded then gives the sprite to the entity and starts listening.
 */
#include "gui/button.hpp"

#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "shell/g.hpp"

namespace {

constexpr double kHoverGrowth = 1.02;

}  // namespace

Button::Button(std::string_view path, const engine::AssetPack* pack)
    : Button(std::make_unique<engine::ImageSprite>((pack ? *pack : *G::pack).image(path))) {}

Button::Button(std::unique_ptr<engine::ImageSprite> image) : normalSprite(*image), image_(std::move(image)) {
    normalSprite.centerAnchor();
}

void Button::setXY(double x, double y) { normalSprite.setXY(x, y); }

void Button::setScaleXY(double x, double y) {
    scaleX = x;
    scaleY = y;
    normalSprite.setScaleXY(x, y);
}

void Button::onAdded() {
    if (image_) owner()->addComponent(std::move(image_));
    pressConnection_ = normalSprite.pointerDown.connect([this](const engine::PointerEvent&) { onClick(); });
    inConnection_ = normalSprite.pointerIn.connect([this](const engine::PointerEvent&) { onPointerIn(); });
    outConnection_ = normalSprite.pointerOut.connect([this](const engine::PointerEvent&) { onPointerOut(); });
}

void Button::onClick() {
    eventClick.emit();
    G::pack->sound("sounds/btn_click").play();
}

// Grows from the stored rest scale, so repeated entries do not add up and a mirrored -1 becomes
// -1.02.
void Button::onPointerIn() { normalSprite.setScaleXY(scaleX * kHoverGrowth, scaleY * kHoverGrowth); }

void Button::onPointerOut() { normalSprite.setScaleXY(scaleX, scaleY); }
