/*
 * Puts the dimming fill and the window image on a window's entity and hangs the content on the
 * image in the order it is added, later pieces over earlier ones. Entities made by addPiece are
 * owned here, while an attached button stays with the window that made it.
 */
#include "ranks/rank_window_frame.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/fill_sprite.hpp"
#include "shell/stage.hpp"

namespace {

constexpr double kRaise = 40;

}  // namespace

RankWindowFrame::RankWindowFrame(const engine::AssetPack& pack, engine::Entity& window, double dimmingAlpha)
    : pack_(pack),
      window_(window),
      dimming_(std::make_unique<engine::Entity>()),
      image_(std::make_unique<engine::Entity>()),
      back(image_->add<engine::ImageSprite>(pack_.image("ranks/rank_window"))) {
    dimming_->add<engine::FillSprite>(0x000000, stage::width, stage::height).setAlpha(dimmingAlpha);
    back.centerAnchor().setXY(stage::width / 2.0, stage::height / 2.0 - kRaise);
    // The fill goes first, or it would lie over the window image and darken it too.
    window.addChild(*dimming_);
    window.addChild(*image_);
}

engine::Entity& RankWindowFrame::addPiece() {
    // Each entity has its own allocation, so references handed out earlier survive the growth of
    // content_.
    engine::Entity& piece = *content_.emplace_back(std::make_unique<engine::Entity>());
    image_->addChild(piece);
    return piece;
}

engine::TextSprite& RankWindowFrame::addText(std::string_view font, std::string_view text, double x, double y) {
    auto& sprite =
        addPiece().add<engine::TextSprite>(pack_.font(font), std::string(text), engine::TextAlign::Center);
    sprite.setXY(x, y);
    return sprite;
}

engine::ImageSprite& RankWindowFrame::addImage(std::string_view path, double x, double y) {
    auto& sprite = addPiece().add<engine::ImageSprite>(pack_.image(path));
    sprite.setXY(x, y);
    return sprite;
}

void RankWindowFrame::attach(RankButton& button) { image_->addChild(*button.entity); }

void RankWindowFrame::close(Button& pressed) {
    pressed.onPointerOut();
    // Detaching destroys nothing; the same window can be attached again later.
    window_.detach();
}
