#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/movie_sprite.hpp"

// A pooled one-pass animation (a tap spark, an explosion): when its movie has played once it leaves the
// screen and goes back to its pool.
class PoolableEffect : public engine::ComponentKindOf<PoolableEffect> {
public:
    SB_COMPONENT_NAME(PoolableEffect)
    // The pool it goes back to may also be handed over later, by init.
    explicit PoolableEffect(engine::Pool<engine::Entity>* home = nullptr) : pool(home) {}

    engine::Pool<engine::Entity>* pool;
    engine::MovieSprite* movie = nullptr;

    // Restarts the movie from its first frame, so that a reused effect plays a whole pass, and names the pool
    // it goes back to.
    void init(engine::Pool<engine::Entity>& from);
    // Restarts it with its frames' top-left corner at (x, y).
    void init(double x, double y);
    void onComplete();
    // Listens from the moment it is added rather than from its first frame, so that a first frame long enough
    // to end the pass sends the effect home at once instead of after a second pass.
    void onAdded() override;

private:
    engine::Connection loopListener_;
};
