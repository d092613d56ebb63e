#pragma once

#include "engine/core/entity.hpp"
#include "engine/display/movie_sprite.hpp"

class Battle;
class HeroAI;
class TankRecord;

// A repair on one tank: heals 8 % of its full health a second for 5 s, never above full, while its movie plays
// over the tank. The effect entity leaves the tank and goes back to poolRepairSkill when it ends.
class RepairSkill : public engine::ComponentKindOf<RepairSkill> {
public:
    SB_COMPONENT_NAME(RepairSkill)

    static constexpr double kHealShare = 0.08;
    static constexpr double kDuration = 5;

    HeroAI* unit = nullptr;
    TankRecord* data = nullptr;
    Battle* game = nullptr;
    double delay = 0;
    // Its entity's movie, found when the component starts.
    engine::MovieSprite* movie = nullptr;

    void init(TankRecord& data, HeroAI& unit, Battle& game);
    void onStart() override;
    void onUpdate(double dt) override;
};
