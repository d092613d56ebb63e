/*
 * Makes the movie up front, hands it to the entity on adding, and detaches the entity when the
 * movie loops.
 */
#include "effects/big_explosion.hpp"

#include "effects/effects_factory.hpp"

BigExplosion::BigExplosion() : made_(EffectsFactory::createEffect("big_explosion")) { movie = made_.get(); }

void BigExplosion::onAdded() {
    // The pointer `movie` stays valid after this move, so the next line can use it.
    owner()->addComponent(std::move(made_));
    loopListener_ = movie->looped.connect([this] { onComplete(); });
}

void BigExplosion::onComplete() { owner()->detach(); }
