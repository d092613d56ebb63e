#pragma once

#include <cstddef>

#include "battle/battle.hpp"

namespace engine {
class Entity;
}

// What the battle's panel, hangar and windows may ask of the screen that shows them, besides what every piece
// of the battle may ask. The battle screen implements it; they never see the screen.
class BattleScreen : public Battle {
public:
    // The run's model, which the widgets show and the player's presses change.
    virtual GameModel& model() const = 0;
    // True while the hangar is shown in place of the battle, which stands still meanwhile.
    virtual bool isHangarShown() const = 0;
    // The hangar in place of the battle (drawn below the panel, the windows, the tutorial and the fade), and
    // back.
    virtual void showHangar(engine::Entity& hangar) = 0;
    virtual void showBattle(engine::Entity& hangar) = 0;
    // The tank of `slot` was bought: its hero joins the battle, above everything in it.
    virtual void addHero(std::size_t slot) = 0;
    // Arrivals and deaths counted toward the boss.
    virtual double killsTowardBoss() const = 0;

    virtual void showYesNoRanksPop() = 0;
    virtual void showUpgradeRankPop() = 0;
    virtual void showOptions() = 0;
    // The commit of a promotion with these points placed: this screen slides out and a new one comes in.
    virtual void promote(int healthPoints, int damagePoints, int critPoints) = 0;

protected:
    ~BattleScreen() = default;
};
