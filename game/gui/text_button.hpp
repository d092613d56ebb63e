#pragma once

#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/display/text_sprite.hpp"
#include "gui/button.hpp"

namespace engine {
class AssetPack;
}

// A button with a caption centred on its image; the caption follows the image's scale and mirroring, is
// shrunk to stay inside the image, and lets presses through to it.
class TextButton : public Button {
    // First, so that `text` can refer into it.
    std::unique_ptr<engine::Entity> textEntity_;

public:
    SB_COMPONENT_NAME(TextButton)
    // The font comes from the game pack.
    TextButton(const engine::AssetPack& pack, std::string_view imagePath, std::string_view fontPath,
               std::string_view caption = {});

    void onAdded() override;
    // Centres the caption on the image, in the image's own space.
    void updateTextField();
    void setText(std::string_view caption);

    engine::TextSprite& text;
};
