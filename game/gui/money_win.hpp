#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "tools/amount.hpp"

namespace engine {
class AssetPack;
}
class GameModel;

// The coin counter of the main panel: the model's coins, in their short form, written again whenever they
// change (formatting is dear where the text library has no fast number form, as in a browser).
class MoneyWin : public engine::ComponentKindOf<MoneyWin> {
    // First, so that the references below can point into them.
    const GameModel& model_;
    std::unique_ptr<engine::ImageSprite> back_;
    std::unique_ptr<engine::Entity> coinEntity_, textEntity_;

public:
    SB_COMPONENT_NAME(MoneyWin)
    MoneyWin(const engine::AssetPack& pack, const GameModel& model);

    // Places the centre of the counter's image.
    void setXY(double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;

    engine::ImageSprite& back;
    engine::ImageSprite& coin;
    engine::TextSprite& text;

private:
    std::optional<Amount> shown_;
};
