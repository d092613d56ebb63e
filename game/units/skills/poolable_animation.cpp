#include "units/skills/poolable_animation.hpp"

PoolableAnimation::PoolableAnimation(engine::Pool<engine::Entity>* home) : pool(home) {}

void PoolableAnimation::onAdded() {
    movie = static_cast<engine::MovieSprite*>(engine::spriteOf(*owner()));
    loopListener_ = movie->looped.connect([this] { onEndAnimation(); });
}

void PoolableAnimation::init(double px, double py) {
    x = px;
    y = py;
    movie->setXY(px, py);
    // A reused explosion plays a whole pass from its first frame.
    movie->rewind();
}

void PoolableAnimation::onEndAnimation() {
    if (pool) pool->put(*owner());
    owner()->detach();
}
