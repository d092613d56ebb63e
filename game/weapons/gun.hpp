#pragma once

#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/movie_sprite.hpp"
#include "tools/amount.hpp"

class Unit;

// Makes its unit (the unit of the parent entity) fire on a timer and shows one pass of its muzzle flash per
// shot.
class Gun : public engine::ComponentKindOf<Gun> {
public:
    SB_COMPONENT_NAME(Gun)
    Gun(engine::Sound& shot, double fireRate, double damagePercent);

    Unit* unit = nullptr;
    engine::Sound* sound;
    // Seconds between shots.
    double fireRate;
    engine::MovieSprite* fireAnimation = nullptr;
    // Seconds since the last shot; kept across an enemy's returns from the spawner's pool.
    double elapsed = 0;
    // The share of the unit's base damage, in percent, that one shot deals.
    double damagePercent;
    Amount damage = 0;

    void init(Amount baseDamage);
    void onStart() override;
    void onUpdate(double dt) override;

private:
    void hideFlash();

    engine::Connection loopListener_;
};
