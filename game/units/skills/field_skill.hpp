#pragma once

#include "engine/core/entity.hpp"

class Battle;
class HeroAI;

// A protective field on one tank: it ignores every hit from the field's first update until its fifth second.
// The effect entity then leaves the tank and goes back to poolFieldSkill.
class FieldSkill : public engine::ComponentKindOf<FieldSkill> {
public:
    SB_COMPONENT_NAME(FieldSkill)

    static constexpr double kDuration = 5;

    HeroAI* unit = nullptr;
    Battle* game = nullptr;
    double delay = 0;

    void init(HeroAI& unit, Battle& game);
    void onUpdate(double dt) override;
};
