#pragma once

#include "engine/anim/animated_float.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "tools/amount.hpp"

// The base of player tanks (HeroAI) and enemies (Enemy): one unit per entity, found as `entity.get<Unit>()`.
class Unit : public engine::ComponentKindOf<Unit> {
public:
    // Health as a fraction: 1 full, 0 none. Health bars are bound to it.
    engine::AnimatedFloat percentHealth{0};
    // Emitted with the unit's entity when it is destroyed.
    engine::Signal<engine::Entity*> eventKill;

    virtual void setDamage(Amount /*amount*/, bool /*isCritical*/) {}
    void kill() { eventKill.emit(owner()); }
    // Fires one shot of `damage`; whether a shot was made.
    virtual bool fire(Amount /*damage*/) { return false; }

    void onUpdate(double dt) override { percentHealth.update(dt); }
};
