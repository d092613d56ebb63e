#include "gui/text_button.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"

namespace {

// Room kept free between a caption and its image's edges.
constexpr double kCaptionMargin = 8;

}  // namespace

TextButton::TextButton(const engine::AssetPack& pack, std::string_view imagePath, std::string_view fontPath,
                       std::string_view caption)
    : Button(pack, imagePath),
      textEntity_(std::make_unique<engine::Entity>()),
      text(textEntity_->add<engine::TextSprite>(pack.font(fontPath), std::string(caption),
                                                engine::TextAlign::Left)) {
    // The image takes the presses: a caption never reaches past it, nor over a button drawn beneath.
    text.pointerEnabled = false;
}

void TextButton::onAdded() {
    // Goes first, so that the entity has its image before the caption is hung on it.
    Button::onAdded();
    owner()->addChild(*textEntity_);
    updateTextField();
}

void TextButton::updateTextField() {
    text.fitWidth(normalSprite.naturalWidth() - 2 * kCaptionMargin);
    text.setAnchor(text.naturalWidth() / 2, text.naturalHeight() / 2);
    text.setXY(normalSprite.naturalWidth() / 2, normalSprite.naturalHeight() / 2);
}

void TextButton::setText(std::string_view caption) {
    text.setText(caption);
    updateTextField();
}
