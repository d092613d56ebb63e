#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"

namespace engine {
class AssetPack;
}
class GameModel;

// The hangar's top line: its back wall and a stand for each tank, on which the bought tanks show.
class UpLineAngar : public engine::ComponentKindOf<UpLineAngar> {
public:
    SB_COMPONENT_NAME(UpLineAngar)
    UpLineAngar(const engine::AssetPack& pack, const GameModel& model);

    // Appends the wall and the three stands to the hangar's entity, which is its own.
    void onAdded() override;
    void onUpdate(double dt) override;

    // A stand at (x, y), its bottom centre, carrying the tank's image; appended to the hangar's entity.
    engine::ImageSprite* createTank(int number, double x, double y);

    engine::ImageSprite* leftLine = nullptr;
    engine::ImageSprite* rightLine = nullptr;
    engine::ImageSprite* tank1 = nullptr;
    engine::ImageSprite* tank2 = nullptr;
    engine::ImageSprite* tank3 = nullptr;

private:
    const engine::AssetPack& pack_;
    const GameModel& model_;
    std::vector<std::unique_ptr<engine::Entity>> entities_;
};
