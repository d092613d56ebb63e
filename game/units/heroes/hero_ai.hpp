#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/image_sprite.hpp"
#include "units/unit.hpp"

class Data;
class GameScreen;

// One player tank in battle.
class HeroAI : public Unit {
public:
    SB_COMPONENT_NAME(HeroAI)
    HeroAI(GameScreen& game, engine::ImageSprite& visual);

    static constexpr std::string_view kPlay = "play";
    static constexpr std::string_view kRepair = "repair";

    // The tank's image (half transparent during a repair).
    engine::ImageSprite* visual;
    std::string state{kPlay};  // "play" or "repair"
    double repairTime = 15;
    double repairDelay = 0;
    bool isProtected = false;
    GameScreen* game;
    // The hero's child entities and their subtrees (shadow, tank, gear, gun), which live as long as the hero.
    std::vector<std::unique_ptr<engine::Entity>> parts;

    void setDamage(double amount, bool isCritical) override;
    bool fire(double damage) override;
    void onUpdate(double dt) override;

private:
    Data& data() const;
};
