#pragma once

#include <vector>

#include "engine/core/entity.hpp"
#include "engine/display/sprite.hpp"

namespace engine {
template <class T>
class Pool;
}
class Battle;

// One rocket of a barrage: falls diagonally from above the stage and, at its end point, explodes on every
// enemy on the field.
class Rocket : public engine::ComponentKindOf<Rocket> {
public:
    SB_COMPONENT_NAME(Rocket)
    // The rocket goes back to `rockets` and its explosion comes from `explosions` (the barrage's pools).
    Rocket(engine::Pool<engine::Entity>& rockets, engine::Pool<engine::Entity>& explosions, Battle& game);

    // The rocket's image, its entity's sprite, found at init.
    engine::Sprite* sprite = nullptr;
    // Pixels per second, on each axis.
    double speed = 600;
    engine::Pool<engine::Entity>* rockets;
    engine::Pool<engine::Entity>* explosions;
    Battle* game;
    double endX = 0;
    double endY = 0;

    // Places the rocket above the stage, halfway to its end point's x, and lets it whistle.
    void init(double x, double y);
    // Hits every enemy on the field for a tenth of the area's boss damage.
    void damage();
    void onUpdate(double dt) override;

private:
    void explode();

    // The enemies at the moment of impact: a kill takes its enemy out of the screen's list during the hits.
    std::vector<engine::Entity*> targets_;
};
