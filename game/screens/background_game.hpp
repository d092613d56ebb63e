#pragma once

#include <array>
#include <memory>

#include "engine/core/entity.hpp"

namespace engine {
class AssetPack;
}
class GameModel;

// The battle's scenery: three landscapes, of which the model's background is shown.
class BackgroundGame : public engine::ComponentKindOf<BackgroundGame> {
public:
    SB_COMPONENT_NAME(BackgroundGame)
    BackgroundGame(const engine::AssetPack& pack, GameModel& model);

    static constexpr int kCount = 3;
    // Each is the left half's image with the right half in a child entity.
    std::array<std::unique_ptr<engine::Entity>, kCount> backs;

    // Shows the model's background in place of the one shown.
    void changeBack();
    void onAdded() override;

private:
    GameModel& model_;
    std::array<std::unique_ptr<engine::Entity>, kCount> rightHalves_;
};
