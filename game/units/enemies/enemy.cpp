#include "units/enemies/enemy.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle.hpp"
#include "effects/damage_field.hpp"
#include "engine/core/random.hpp"
#include "engine/display/sprite.hpp"
#include "model/game_model.hpp"
#include "tools/big_number.hpp"
#include "weapons/gun.hpp"

namespace {

// Texts of hits below this are rounded to a whole number before they are formatted.
constexpr double kRoundedBelow = 1000;
constexpr double kTextSpreadY = 20;

struct Wreck {
    engine::Point scrap;
    engine::Point explosion;
};
// From the image's right and top edges (the image is mirrored, so its position is its top-right corner).
constexpr Wreck kEnemyWreck{{-140, 32}, {-200, -50}};
constexpr Wreck kBossWreck{{-330, 80}, {-430, -100}};

}  // namespace

Enemy::Enemy(std::vector<engine::Entity*> guns) : weapons(std::move(guns)) {}

Enemy& Enemy::init(Amount startingHealth, Amount baseDamage, Battle& screen, EnemyPositions* slot) {
    startHealth = startingHealth;
    health = startingHealth;
    game = &screen;
    positions = slot;
    for (engine::Entity* weapon : weapons) weapon->get<Gun>()->init(baseDamage);
    return *this;
}

void Enemy::onUpdate(double dt) {
    Unit::onUpdate(dt);
    percentHealth = startHealth > 0 ? (health / startHealth).toDouble() : 0;
}

bool Enemy::fire(Amount damage) {
    if (game->fightingHeroes().empty()) {
        entityGoal = nullptr;
        return false;
    }
    entityGoal = game->fightingHeroes()[static_cast<std::size_t>(
        game->random().index(static_cast<int>(game->fightingHeroes().size())))];
    goal = entityGoal->get<Unit>();
    goal->setDamage(damage, false);
    return true;
}

void Enemy::setDamage(Amount amount, bool isCritical) {
    // A dead enemy waits for its next appearance and takes no more hits, so that it pays only once.
    if (health <= 0) return;
    const engine::Sprite& image = *engine::spriteOf(*owner());
    const double sx = image.x, sy = image.y;
    const double w = image.naturalWidth(), h = image.naturalHeight();

    health -= amount;

    const double x = sx - w + game->random().next() * w;
    const double y = sy - kTextSpreadY + game->random().next() * 2 * kTextSpreadY;
    const std::string text = BigNumber::format(amount < kRoundedBelow ? floor(amount + 0.5) : amount);
    if (isCritical)
        game->damageTexts().showCrit(text, x, y);
    else
        game->damageTexts().showDamage(text, x, y);

    if (health > 0) return;
    std::erase(game->fieldEnemies(), owner());
    kill();
    const Wreck& wreck = isBoss ? kBossWreck : kEnemyWreck;
    if (isBoss) {
        game->showBigScrap(sx + wreck.scrap.x, sy + wreck.scrap.y);
        game->showBigExplosion(sx + wreck.explosion.x, sy + wreck.explosion.y);
    } else {
        game->showSmallScrap(sx + wreck.scrap.x, sy + wreck.scrap.y);
        game->showSmallExplosion(sx + wreck.explosion.x, sy + wreck.explosion.y);
    }
    // Paid after the kill: a boss's death has moved the model to the next area by then.
    const Amount coins = game->battleModel().payKill();
    std::string award(1, '+');
    award += BigNumber::format(coins);
    game->damageTexts().showCoin(award, sx - w / 2, sy - h / 2);
}
