/*
 * Compares the movie's parent with the hero's state on each update and attaches or detaches it
 * only when they disagree.
 */
#include "units/heroes/gear_effect.hpp"

#include "units/heroes/hero_ai.hpp"

GearEffect::GearEffect(HeroAI& hero, std::unique_ptr<engine::Entity> gear) : unit(&hero), movie(std::move(gear)) {}

void GearEffect::onUpdate(double /*dt*/) {
    const bool shown = movie->parent() == owner();
    if (unit->state == HeroAI::State::Repair) {
        if (!shown) owner()->addChild(*movie);
    } else if (shown) {
        movie->detach();
    }
}
