#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"

class GameScreen;

// The rocket barrage. Its explosion pool also serves the battle screen's small explosions.
class RocketSkill : public engine::ComponentKindOf<RocketSkill> {
public:
    SB_COMPONENT_NAME(RocketSkill)
    explicit RocketSkill(GameScreen& game);

    GameScreen& game;
    engine::Pool<engine::Entity> poolExplotions;

    // One explosion entity: the "explosion" movie, which lets taps through, returning itself to poolExplotions.
    std::unique_ptr<engine::Entity> fillExplotionPool();

    void onUpdate(double dt) override;
};
