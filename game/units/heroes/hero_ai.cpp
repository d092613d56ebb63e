/*
 * Drives one player tank through two states, fighting and under repair. Health lives in the
 * battle's model and is reached through the TankRecord on the same entity, while this class keeps
 * the state, the repair clock and the percentage shown by the bar. Leaving or rejoining
 * fightingHeroes goes with each change of state, since enemies pick their targets from that list.
 */
#include "units/heroes/hero_ai.hpp"

#include <algorithm>

#include "battle/battle.hpp"
#include "effects/damage_field.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "tools/big_number.hpp"
#include "units/heroes/tank_record.hpp"

namespace {

constexpr double kCritChance = 0.5;
constexpr double kRepairAlpha = 0.5;
// Damage texts appear within these offsets of the tank's place.
constexpr double kTextSpreadX = 50;
constexpr double kTextTop = -200;
constexpr double kTextSpreadY = 50;

}  // namespace

HeroAI::HeroAI(Battle& screen, engine::ImageSprite& tank) : visual(&tank), game(&screen) {}

// Looked up at each call, because the factory adds the TankRecord after this component; it must be
// there before the first shot, hit or update.
TankRecord& HeroAI::data() const { return *owner()->get<TankRecord>(); }

bool HeroAI::fire(Amount /*damage*/) {
    if (state == State::Repair || game->fieldEnemies().empty()) return false;
    engine::Entity* target = game->fieldEnemies()[static_cast<std::size_t>(
        game->random().index(static_cast<int>(game->fieldEnemies().size())))];
    game->session().pack().sound("sounds/shoot").play();
    // A hero's shot takes its damage from the tank, and a critical one deals the crit value instead.
    const bool isCritical = game->random().chance(kCritChance);
    target->get<Unit>()->setDamage(game->battleModel().shotDamage(data().slot(), isCritical), isCritical);
    return true;
}

void HeroAI::setDamage(Amount amount, bool /*isCritical*/) {
    if (isProtected) return;
    TankRecord& tank = data();
    tank.hurt(amount);
    percentHealth = (tank.getCurrentHealth() / tank.getSumHealth()).toDouble();
    // The state check keeps a further hit from restarting the repair clock or removing the tank
    // twice.
    if (tank.getCurrentHealth() <= 0 && state == State::Play) {
        std::erase(game->fightingHeroes(), owner());
        state = State::Repair;
        visual->alpha = kRepairAlpha;
        repairDelay = 0;
    }
    const TankData& record = tank.record();
    const double x = record.x - kTextSpreadX + game->random().next() * 2 * kTextSpreadX;
    // The offset goes one way only: a draw of 0.25 gives x - 25 and y - 187.5.
    const double y = record.y + kTextTop + game->random().next() * kTextSpreadY;
    game->damageTexts().showDamage(BigNumber::format(std::max(amount, Amount(1))), x, y);
}

void HeroAI::onUpdate(double dt) {
    Unit::onUpdate(dt);
    TankRecord& tank = data();
    if (state == State::Play) {
        percentHealth = (tank.getCurrentHealth() / tank.getSumHealth()).toDouble();
        return;
    }
    repairDelay += dt;
    // During a repair the bar shows progress instead of health: 3 s of 15 gives 0.2.
    percentHealth = repairDelay / repairTime;
    if (repairDelay >= repairTime) {
        state = State::Play;
        visual->alpha = 1;
        game->fightingHeroes().push_back(owner());
        // Restores the health; otherwise the tank would rejoin with none and the next hit would
        // send it back to repair.
        tank.init();
    }
}
