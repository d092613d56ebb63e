#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/movie_sprite.hpp"

// A pooled one-shot movie: plays one pass, then leaves its parent and goes back to its pool.
class PoolableEffect : public engine::ComponentKindOf<PoolableEffect> {
public:
    SB_COMPONENT_NAME(PoolableEffect)

    engine::Pool<engine::Entity>* pool = nullptr;
    engine::MovieSprite* movie = nullptr;

    // Restarts the movie from its first frame, so that a reused effect plays a whole pass.
    void init(engine::Pool<engine::Entity>& from);
    void onComplete();
    // Listens from the moment it is added rather than from its first frame, so that a first frame long enough
    // to end the pass sends the effect home at once instead of after a second pass.
    void onAdded() override;

private:
    engine::Connection loopListener_;
};
