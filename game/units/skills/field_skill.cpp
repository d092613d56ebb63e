/*
 * Sets the protection flag afresh on each update until the time since init reaches kDuration; that
 * update then detaches the effect, pools it and clears the flag.
 */
#include "units/skills/field_skill.hpp"

#include "battle/battle.hpp"
#include "engine/core/pool.hpp"
#include "units/heroes/hero_ai.hpp"

void FieldSkill::init(HeroAI& hero, Battle& screen) {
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
    game->pool(Battle::Pool::FieldSkills).put(*owner());
    unit->isProtected = false;
}
