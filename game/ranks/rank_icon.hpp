#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"

namespace engine {
class AssetPack;
}
class GameModel;

// The badge of the player's rank: its billet with the rank's name and insignia. Both are read once, when the
// badge is built; a promotion brings a new battle screen and with it a new badge.
class RankIcon : public engine::ComponentKindOf<RankIcon> {
public:
    SB_COMPONENT_NAME(RankIcon)
    RankIcon(const engine::AssetPack& pack, const GameModel& model);

    // Builds the billet as its entity's image, with the name and the insignia as its children.
    void onAdded() override;
    // Places the billet; the badge must have been added to an entity.
    void setXY(double x, double y);

    engine::ImageSprite* billet = nullptr;
    engine::TextSprite* text = nullptr;
    engine::ImageSprite* icon = nullptr;
    // Every press on the billet, on the name or on the insignia.
    engine::Signal<> eventClick;

private:
    const engine::AssetPack& pack_;
    const GameModel& model_;
    std::unique_ptr<engine::Entity> textEntity_;
    std::unique_ptr<engine::Entity> iconEntity_;
    engine::Connection press_;
};
