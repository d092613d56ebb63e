#pragma once

#include <string>

#include "engine/display/image_sprite.hpp"
#include "units/unit.hpp"

class GameScreen;

// One player tank in battle.
class HeroAI : public Unit {
public:
    SB_COMPONENT_NAME(HeroAI)
    HeroAI(GameScreen& game, engine::ImageSprite& visual);

    // The tank's image (half transparent during a repair).
    engine::ImageSprite* visual;
    std::string state = "play";  // "play" or "repair"
    double repairTime = 15;
    double repairDelay = 0;
    bool isProtected = false;
    GameScreen* game;

    void setDamage(double amount, bool isCritical) override;
    bool fire(double damage) override;
    void onUpdate(double dt) override;
};
