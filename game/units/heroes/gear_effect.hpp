#pragma once

#include <memory>

#include "engine/core/entity.hpp"

class HeroAI;

// Shows the turning gear over a tank while it is being repaired after its destruction.
class GearEffect : public engine::ComponentKindOf<GearEffect> {
public:
    SB_COMPONENT_NAME(GearEffect)
    // `movie` is the entity of the gear movie; it is attached to this component's entity only during a
    // repair.
    GearEffect(HeroAI& unit, std::unique_ptr<engine::Entity> movie);

    HeroAI* unit;
    std::unique_ptr<engine::Entity> movie;

    void onUpdate(double dt) override;
};
