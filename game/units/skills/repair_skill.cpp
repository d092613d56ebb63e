#include "units/skills/repair_skill.hpp"

#include "battle/battle.hpp"
#include "engine/core/pool.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/tank_record.hpp"

void RepairSkill::init(TankRecord& tank, HeroAI& hero, Battle& screen) {
    data = &tank;
    unit = &hero;
    game = &screen;
    delay = 0;
}

void RepairSkill::onStart() { movie = static_cast<engine::MovieSprite*>(engine::spriteOf(*owner())); }

void RepairSkill::onUpdate(double dt) {
    // A destroyed tank gets no more healing: its record must keep reading as destroyed until its own repair
    // brings it back, or the panel would take it for a fighting tank.
    const bool isDestroyed = unit->state == HeroAI::State::Repair;
    if (!isDestroyed) {
        data->heal(kHealShare, dt);
    }
    delay += dt;
    if (delay >= kDuration || isDestroyed) {
        delay = 0;
        owner()->detach();
        game->pool(Battle::Pool::RepairSkills).put(*owner());
    }
}
