#pragma once

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/sprite.hpp"

// A floating damage or coin text: rises 60 pixels in 0.6 s and goes back to its pool.
class EffectField : public engine::ComponentKindOf<EffectField> {
public:
    SB_COMPONENT_NAME(EffectField)

    engine::Pool<engine::Entity>* pool = nullptr;
    // The y at which the rise ends.
    double endValue = 0;

    void init(engine::Pool<engine::Entity>& from);
    void onAdded() override;

private:
    void onChange(double value);

    engine::Sprite* sprite_ = nullptr;
    engine::Connection yListener_;
};
