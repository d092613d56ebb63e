/*
 * Carries a pooled rocket from launch to impact. init places it and starts its sound, onUpdate
 * moves it by the same step on both axes, and the first end coordinate reached triggers explode,
 * which pools the rocket, deals the damage and shows a pooled explosion where the sprite stopped.
 */
#include "units/skills/rocket.hpp"

#include "battle/battle.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/pool.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "units/unit.hpp"

namespace {

constexpr double kStartY = -90;
constexpr double kFallAngle = 45;
// More than the field ever holds, so that taking the targets never allocates in battle.
constexpr std::size_t kTargetRoom = 8;

}  // namespace

Rocket::Rocket(engine::Pool<engine::Entity>& rocketPool, engine::Pool<engine::Entity>& explosionPool,
               Battle& screen)
    : rockets(&rocketPool), explosions(&explosionPool), game(&screen) {
    targets_.reserve(kTargetRoom);
}

void Rocket::init(double x, double y) {
    endX = x;
    endY = y;
    sprite = engine::spriteOf(*owner());
    sprite->setXY(endX / 2, kStartY);
    sprite->rotation = kFallAngle;
    game->session().pack().sound("sounds/rocket_fall").play();
}

void Rocket::onUpdate(double dt) {
    const double step = speed * dt;
    sprite->setXY(sprite->x + step, sprite->y + step);
    // Either axis ends the flight, since the path need not pass through the end point: for (800,
    // 300) the rocket starts at (400, -90), needs 400 pixels across but 390 down, and so explodes
    // on y after about 0.65 s.
    if (sprite->x >= endX || sprite->y >= endY) explode();
}

void Rocket::explode() {
    owner()->detach();
    rockets->put(*owner());
    damage();
    engine::Entity& explosion = explosions->take();
    explosion.get<PoolableEffect>()->init(sprite->x, sprite->y);
    game->layer(Battle::Layer::Rockets).addChild(explosion);
    game->session().pack().sound("sounds/explosion").play();
}

void Rocket::damage() {
    targets_.assign(game->fieldEnemies().begin(), game->fieldEnemies().end());
    const Amount amount = game->battleModel().rocketDamage();
    for (engine::Entity* enemy : targets_) enemy->get<Unit>()->setDamage(amount, false);
}
