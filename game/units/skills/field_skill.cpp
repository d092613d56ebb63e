/*
 * Sets the hero's protection flag again on each update for five seconds, then detaches, returns to
 * the pool and clears the flag.
 */
#include "units/skills/field_skill.hpp"

#include "screens/game_screen.hpp"
#include "units/heroes/hero_ai.hpp"

void FieldSkill::init(HeroAI& hero, GameScreen& screen) {
    unit = &hero;
    game = &screen;
    delay = 0;
}

void FieldSkill::onUpdate(double dt) {
    delay += dt;
    if (delay < kDuration) {
        unit->isProtected = true;
        return;
    }
    delay = 0;
    owner()->detach();
    game->poolFieldSkill->put(*owner());
    unit->isProtected = false;
}
