/*
 * Lifts a pooled text and returns it to its pool when its y reaches the end value.
 */
#include "effects/effect_field.hpp"

namespace {
constexpr double kRise = 60;
constexpr double kRiseTime = 0.6;
}  // namespace

void EffectField::onAdded() {
    sprite_ = engine::spriteOf(*owner());
    yListener_ = sprite_->y.changed.connect([this](double value, double /*old*/) { onChange(value); });
}

void EffectField::init(engine::Pool<engine::Entity>& from) {
    pool = &from;
    // Set before the animation starts, because onChange compares each new y with it.
    endValue = sprite_->y - kRise;
    sprite_->y.animateTo(endValue, kRiseTime);
}

void EffectField::onChange(double value) {
    if (value != endValue) return;
    owner()->detach();
    pool->put(*owner());
}
