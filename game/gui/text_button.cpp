/*
 * Adds a caption to Button as a child entity of the button's own, so the text moves and scales
 * with the image.
 */
#include "gui/text_button.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"
#include "shell/g.hpp"

TextButton::TextButton(std::string_view imagePath, std::string_view fontPath, std::string_view caption)
    : Button(imagePath),
      textEntity_(std::make_unique<engine::Entity>()),
      text(textEntity_->add<engine::TextSprite>(G::pack->font(fontPath), std::string(caption),
                                                engine::TextAlign::Left)) {}

void TextButton::onAdded() {
    // Goes first, so that the entity has its image before the caption is hung on it.
    Button::onAdded();
    owner()->addChild(*textEntity_);
    updateTextField();
}

void TextButton::updateTextField() {
    // Worked out again for each caption, because the text's size changes with it.
    text.setAnchor(text.naturalWidth() / 2, text.naturalHeight() / 2);
    text.setXY(normalSprite.naturalWidth() / 2, normalSprite.naturalHeight() / 2);
}

void TextButton::setText(std::string_view caption) {
    text.setText(caption);
    updateTextField();
}
