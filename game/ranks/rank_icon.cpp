/*
 * Builds the rank badge once, when it is added to an entity, from the rank the model holds at that
 * moment. The billet is the entity's own image and the name and insignia are children of it.
 * Presses leave as eventClick, which the game screen answers with the rank list.
 */
#include "ranks/rank_icon.hpp"

#include "engine/assets/asset_pack.hpp"
#include "model/game_model.hpp"

namespace {

constexpr engine::Point kNameAt{110, 4};
// Negative, so the insignia sticks out to the left of the billet and above it.
constexpr engine::Point kInsigniaAt{-70, -24};

}  // namespace

RankIcon::RankIcon(const engine::AssetPack& pack, const GameModel& model) : pack_(pack), model_(model) {}

void RankIcon::onAdded() {
    const RankData& rank = model_.rank();
    billet = &owner()->add<engine::ImageSprite>(pack_.image("ranks/gui_tanks_rank"));

    textEntity_ = std::make_unique<engine::Entity>();
    text =
        &textEntity_->add<engine::TextSprite>(pack_.font("fonts/white_36"), rank.name, engine::TextAlign::Center);
    text->setXY(kNameAt.x, kNameAt.y);
    owner()->addChild(*textEntity_);

    iconEntity_ = std::make_unique<engine::Entity>();
    icon = &iconEntity_->add<engine::ImageSprite>(pack_.image(rank.imgPath));
    icon->setXY(kInsigniaAt.x, kInsigniaAt.y);
    owner()->addChild(*iconEntity_);

    // Presses on the children bubble up to the billet, so this one listener hears them all.
    press_ = billet->pointerDown.connect([this](const engine::PointerEvent&) { eventClick.emit(); });
}

void RankIcon::setXY(double x, double y) { billet->setXY(x, y); }
