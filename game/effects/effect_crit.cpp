/*
 * Runs a pooled badge from its opening spring to its return, with init resetting the clock and the
 * scale for each reuse.
 */
#include "effects/effect_crit.hpp"

#include "engine/display/sprite.hpp"

namespace {
constexpr double kSpringTime = 0.3;
constexpr double kLife = 1;
}  // namespace

EffectCrit::EffectCrit(std::unique_ptr<engine::Entity> captionEntity)
    : caption(std::move(captionEntity)), text(static_cast<engine::TextSprite*>(engine::spriteOf(*caption))) {}

void EffectCrit::onAdded() { owner()->addChild(*caption); }

void EffectCrit::init(engine::Pool<engine::Entity>& from) {
    pool = &from;
    life = 0;
    engine::Sprite& badge = *engine::spriteOf(*owner());
    badge.scaleX.animate(0, 1, kSpringTime, engine::ease::backInOut);
    badge.scaleY.animate(0, 1, kSpringTime, engine::ease::backInOut);
}

void EffectCrit::onUpdate(double dt) {
    life += dt;
    if (life >= kLife) complete();
}

void EffectCrit::complete() {
    // Detached first, so that the pool gets an entity without a parent.
    owner()->detach();
    pool->put(*owner());
}
