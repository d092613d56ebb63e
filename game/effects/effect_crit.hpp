#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/display/text_sprite.hpp"

// A critical-hit badge: springs open in 0.3 s, stays 1 s in all, then goes back to its pool.
class EffectCrit : public engine::ComponentKindOf<EffectCrit> {
public:
    SB_COMPONENT_NAME(EffectCrit)
    // The caption's entity becomes the badge's child when the component is added; the component owns it.
    explicit EffectCrit(std::unique_ptr<engine::Entity> caption);

    engine::Pool<engine::Entity>* pool = nullptr;
    std::unique_ptr<engine::Entity> caption;
    engine::TextSprite* text;
    // Seconds since the show.
    double life = 0;

    void init(engine::Pool<engine::Entity>& from);
    void complete();
    void onAdded() override;
    // Counts the badge's second itself rather than through an action runner, whose first run on each pooled
    // badge would allocate in the middle of a battle.
    void onUpdate(double dt) override;
};
