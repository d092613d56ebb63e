#pragma once

#include <memory>

#include "engine/anim/animated_float.hpp"
#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"

class BattleScreen;
class ProgressBar;

// The boss bar at the top of the battle: it fills with the kills toward the next boss.
class GameProgress : public engine::ComponentKindOf<GameProgress> {
public:
    SB_COMPONENT_NAME(GameProgress)
    // (x, y): the centre of the bar.
    GameProgress(BattleScreen& game, double x, double y);

    void onAdded() override;
    void onUpdate(double dt) override;

    BattleScreen* game;
    engine::AnimatedFloat progress{0};
    ProgressBar* bar;

private:
    std::unique_ptr<engine::Entity> barEntity_;
    std::unique_ptr<engine::Entity> bossEntity_;
};
