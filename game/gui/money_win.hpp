#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/text_sprite.hpp"

// The coin counter of the main panel: the coins of the game state, in their short form, every frame.
class MoneyWin : public engine::ComponentKindOf<MoneyWin> {
    // First, so that the references below can point into them.
    std::unique_ptr<engine::ImageSprite> back_;
    std::unique_ptr<engine::Entity> coinEntity_, textEntity_;

public:
    SB_COMPONENT_NAME(MoneyWin)
    MoneyWin();

    // Places the centre of the counter's image.
    void setXY(double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;

    engine::ImageSprite& back;
    engine::ImageSprite& coin;
    engine::TextSprite& text;
};
