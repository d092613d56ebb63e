/*
 * Wraps the "finger" effect in a new entity owned by the caller, with its presses off and its
 * position set.
 */
#include "tutorial/finger.hpp"

#include "effects/effects_factory.hpp"

std::unique_ptr<engine::Entity> makeFinger(const engine::AssetPack& pack, double x, double y) {
    auto movie = EffectsFactory::createEffect(pack, "finger");
    movie->pointerEnabled = false;
    movie->setXY(x, y);
    auto entity = std::make_unique<engine::Entity>();
    entity->addComponent(std::move(movie));
    return entity;
}
