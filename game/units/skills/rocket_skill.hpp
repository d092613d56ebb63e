#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"

class Battle;

// The rocket barrage: a rocket at once and every half second after, for 15 s. The screen holds it while idle
// and adds it to rocketLayer for a barrage; at the end it hands itself back to the screen, and the rockets
// still in flight fall on. Its explosion pool also serves the battle screen's small explosions.
class RocketSkill : public engine::ComponentKindOf<RocketSkill> {
public:
    SB_COMPONENT_NAME(RocketSkill)
    explicit RocketSkill(Battle& game);

    static constexpr double kBarrageTime = 15;
    static constexpr double kRocketInterval = 0.5;

    Battle& game;
    double workDelay = 0;
    double nextRocketTime = 0;
    engine::Pool<engine::Entity> poolRockets;
    engine::Pool<engine::Entity> poolExplosions;

    // One rocket entity: a Rocket, then the "weapons/rocket" image, which lets taps through.
    std::unique_ptr<engine::Entity> fillRocketPool();
    // One explosion entity: the "explosion" movie, which lets taps through, returning itself to poolExplosions.
    std::unique_ptr<engine::Entity> fillExplosionPool();

    void onUpdate(double dt) override;

private:
    void launchRocket();
};
