#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/sprite.hpp"

class Battle;

// A small wreck left where an enemy was destroyed: fades out in 1 s and goes back to the battle screen's
// pool.
class Scraps : public engine::ComponentKindOf<Scraps> {
public:
    SB_COMPONENT_NAME(Scraps)
    explicit Scraps(Battle& game);

    engine::Sprite* scrap = nullptr;
    Battle& game;

    // Top-left corner at (x, y), opacity from 1 to 0 over 1 s.
    void init(double x, double y);
    void onChangeScrapSmall(double value, double old);
    void onAdded() override;

private:
    engine::Connection alphaListener_;
};
