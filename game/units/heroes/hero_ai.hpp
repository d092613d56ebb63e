#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/image_sprite.hpp"
#include "units/unit.hpp"

class TankRecord;
class Battle;

// One player tank in battle.
class HeroAI : public Unit {
public:
    SB_COMPONENT_NAME(HeroAI)
    HeroAI(Battle& game, engine::ImageSprite& visual);

    enum class State { Play, Repair };
    // "play" or "repair", as the harness writes it.
    static constexpr std::string_view stateName(State state) { return state == State::Play ? "play" : "repair"; }

    // The tank's image (half transparent during a repair).
    engine::ImageSprite* visual;
    State state = State::Play;
    double repairTime = 15;
    double repairDelay = 0;
    bool isProtected = false;
    Battle* game;
    // The hero's child entities and their subtrees (shadow, tank, gear, gun), which live as long as the hero.
    std::vector<std::unique_ptr<engine::Entity>> parts;

    void setDamage(Amount amount, bool isCritical) override;
    bool fire(Amount damage) override;
    void onUpdate(double dt) override;

private:
    TankRecord& data() const;
};
