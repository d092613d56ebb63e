#pragma once

#include <memory>

#include "engine/anim/action.hpp"
#include "engine/anim/script.hpp"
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

    void init(engine::Pool<engine::Entity>& from);
    void complete();
    void onAdded() override;

private:
    engine::Script* script_ = nullptr;
    // Built once and rerun for every show.
    engine::ActionPtr life_;
};
