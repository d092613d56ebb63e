/*
 * Makes the explosion movie its entity's sprite and, when the movie signals that it has looped,
 * detaches the entity from its parent.
 */
#include "effects/big_explosion.hpp"

#include "effects/effects_factory.hpp"

BigExplosion::BigExplosion(const engine::AssetPack& pack)
    : made_(EffectsFactory::createEffect(pack, "big_explosion")) {
    movie = made_.get();
}

void BigExplosion::onAdded() {
    owner()->addComponent(std::move(made_));
    loopListener_ = movie->looped.connect([this] { onComplete(); });
}

void BigExplosion::onComplete() { owner()->detach(); }
