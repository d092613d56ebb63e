/*
 * Wraps an image sprite as a button: pointer signals of the sprite drive the click and the hover
 * growth. The sprite is held here until onAdded gives it to the entity and connects the signals.
 */
#include "gui/button.hpp"

#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"

namespace {

constexpr double kHoverGrowth = 1.02;

}  // namespace

Button::Button(const engine::AssetPack& pack, std::string_view path)
    : Button(pack, std::make_unique<engine::ImageSprite>(pack.image(path))) {}

// The reference is bound before the pointer is moved and stays good, since moving a unique_ptr
// leaves the sprite where it is.
Button::Button(const engine::AssetPack& pack, std::unique_ptr<engine::ImageSprite> image)
    : normalSprite(*image), pack_(pack), image_(std::move(image)) {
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
    // Listeners run before the sound, so they must leave the button alive: `pack_` is read after
    // they return.
    eventClick.emit();
    pack_.sound("sounds/btn_click").play();
}

// Growth starts from the rest scale, so repeated entries do not add up, and a mirrored -1 becomes
// -1.02.
void Button::onPointerIn() { normalSprite.setScaleXY(scaleX * kHoverGrowth, scaleY * kHoverGrowth); }

void Button::onPointerOut() { normalSprite.setScaleXY(scaleX, scaleY); }
