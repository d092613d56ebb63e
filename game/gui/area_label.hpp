#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/display/text_sprite.hpp"

namespace engine {
class AssetPack;
}
class GameModel;

// The mission and area caption at the top of the battle, read from the game state every frame.
class AreaLabel : public engine::ComponentKindOf<AreaLabel> {
    // First, so that `text` can refer into it; the label's entity takes it over when the label is added.
    const GameModel& model_;
    std::unique_ptr<engine::TextSprite> text_;

public:
    SB_COMPONENT_NAME(AreaLabel)
    AreaLabel(const engine::AssetPack& pack, const GameModel& model);

    void onAdded() override;
    void onUpdate(double dt) override;

    engine::TextSprite& text;
};
