#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/entity.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "ranks/rank_button.hpp"

namespace engine {
class AssetPack;
}

// What every rank window begins with: a black fill over the whole stage, which takes every press that misses
// the window's buttons so that nothing below can be pressed, and the window image "ranks/rank_window" centred
// 40 px above the stage centre. The window's content hangs in the image's own space, from its top-left
// corner.
class RankWindowFrame {
    const engine::AssetPack& pack_;
    engine::Entity& window_;
    // Before `back`, which refers into them.
    std::unique_ptr<engine::Entity> dimming_;
    std::unique_ptr<engine::Entity> image_;
    std::vector<std::unique_ptr<engine::Entity>> content_;

public:
    // The promotion windows dim more than the rank list, and put their yes and no buttons at the same places.
    static constexpr double kPromotionDimming = 0.4;
    static constexpr engine::Point kYesAt{266, 360};
    static constexpr engine::Point kNoAt{356, 360};

    // Attaches the fill, of this opacity, and then the image to `window`; the pictures come from `pack`.
    RankWindowFrame(const engine::AssetPack& pack, engine::Entity& window, double dimmingAlpha);

    const engine::AssetPack& pack() const { return pack_; }

    engine::ImageSprite& back;

    // W, the image's natural width.
    double width() const { return back.naturalWidth(); }

    // A new entity attached as the image's last child and held for the window's life.
    engine::Entity& addPiece();
    // A text centred on x with its top at y, attached as the image's last child.
    engine::TextSprite& addText(std::string_view font, std::string_view text, double x, double y);
    // An image with its top-left corner at (x, y), attached as the image's last child.
    engine::ImageSprite& addImage(std::string_view path, double x, double y);
    // Attaches a button as the image's last child.
    void attach(RankButton& button);

    // Takes the window off the screen after a press on `pressed`, which is set back to its rest scale: off
    // the tree it hears no pointer-out and would come back grown.
    void close(Button& pressed);
};
