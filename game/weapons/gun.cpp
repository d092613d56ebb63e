/*
 * Turns frame time into shots. onStart finds the parent's unit and the flash movie, onUpdate asks
 * that unit to fire once the interval has passed, and the movie's loop signal hides the flash
 * again.
 */
#include "weapons/gun.hpp"

#include "engine/assets/asset_pack.hpp"
#include "units/unit.hpp"

Gun::Gun(engine::Sound& shot, double interval, double percent)
    : sound(&shot), fireRate(interval), damagePercent(percent) {}

void Gun::init(Amount baseDamage) { damage = baseDamage * damagePercent / 100; }

void Gun::onStart() {
    if (engine::Entity* parent = owner()->parent()) unit = parent->get<Unit>();
    fireAnimation = static_cast<engine::MovieSprite*>(engine::spriteOf(*owner()));
    loopListener_ = fireAnimation->looped.connect([this] { hideFlash(); });
    hideFlash();
}

void Gun::onUpdate(double dt) {
    elapsed += dt;
    // A refused shot leaves elapsed running, so the gun asks again on every update until the unit
    // fires.
    if (elapsed < fireRate || !unit || !unit->fire(damage)) return;
    fireAnimation->paused = false;
    fireAnimation->visible = true;
    elapsed = 0;
    sound->play();
}

void Gun::hideFlash() {
    fireAnimation->paused = true;
    fireAnimation->visible = false;
}
