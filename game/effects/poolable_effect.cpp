/*
 * Plays a pooled movie for one pass: init rewinds it, and its loop signal detaches the entity and
 * hands it back to the pool.
 */
#include "effects/poolable_effect.hpp"

void PoolableEffect::onAdded() {
    movie = static_cast<engine::MovieSprite*>(engine::spriteOf(*owner()));
    loopListener_ = movie->looped.connect([this] { onComplete(); });
}

void PoolableEffect::init(engine::Pool<engine::Entity>& from) {
    pool = &from;
    movie->rewind();
}

void PoolableEffect::init(double x, double y) {
    movie->setXY(x, y);
    movie->rewind();
}

void PoolableEffect::onComplete() {
    owner()->detach();
    if (pool) pool->put(*owner());
}
