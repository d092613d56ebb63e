#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/movie_sprite.hpp"

// Plays its entity's movie once where it is placed, then takes the entity off the screen and back to its pool.
class PoolableAnimation : public engine::ComponentKindOf<PoolableAnimation> {
public:
    SB_COMPONENT_NAME(PoolableAnimation)
    // Without a pool the entity is only taken off the screen.
    explicit PoolableAnimation(engine::Pool<engine::Entity>* pool = nullptr);

    double x = 0;
    double y = 0;
    engine::Pool<engine::Entity>* pool;
    engine::MovieSprite* movie = nullptr;

    void init(double px, double py);
    void onEndAnimation();
    void onAdded() override;

private:
    engine::Connection loopListener_;
};
