#include "units/skills/rocket_skill.hpp"

#include "battle/battle.hpp"
#include "effects/effects_factory.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/display/image_sprite.hpp"
#include "shell/session.hpp"
#include "units/skills/rocket.hpp"

namespace {

// At most two rockets and three explosions are out at once in a barrage; the rest is headroom for kills.
constexpr int kRocketPrefill = 20;
constexpr int kExplosionPrefill = 20;

// End points: x from 500 to 1100 and y from 120 to 420, whole pixels, both ends included.
constexpr double kEndLeft = 500;
constexpr int kEndColumns = 601;
constexpr double kEndTop = 120;
constexpr int kEndRows = 301;

}  // namespace

RocketSkill::RocketSkill(Battle& screen)
    : game(screen),
      poolRockets([this] { return fillRocketPool(); }, kRocketPrefill),
      poolExplosions([this] { return fillExplosionPool(); }, kExplosionPrefill) {}

std::unique_ptr<engine::Entity> RocketSkill::fillRocketPool() {
    auto rocket = std::make_unique<engine::Entity>();
    rocket->add<Rocket>(poolRockets, poolExplosions, game);
    rocket->add<engine::ImageSprite>(game.session().pack().image("weapons/rocket")).pointerEnabled = false;
    return rocket;
}

std::unique_ptr<engine::Entity> RocketSkill::fillExplosionPool() {
    auto explosion = std::make_unique<engine::Entity>();
    auto movie = EffectsFactory::createEffect(game.session().pack(), "explosion");
    movie->pointerEnabled = false;
    explosion->addComponent(std::move(movie));
    explosion->add<PoolableEffect>(&poolExplosions);
    return explosion;
}

void RocketSkill::onUpdate(double dt) {
    workDelay += dt;
    if (workDelay >= kBarrageTime) {
        workDelay = 0;
        nextRocketTime = 0;
        game.rocketSkillDone(owner()->release(*this));
        return;
    }
    // One start per frame at most, so a long frame skips the rockets it spans.
    if (workDelay >= nextRocketTime) {
        nextRocketTime += kRocketInterval;
        launchRocket();
    }
}

void RocketSkill::launchRocket() {
    // Drawn one after the other, x first, from the one seeded source.
    const double endX = kEndLeft + game.random().index(kEndColumns);
    const double endY = kEndTop + game.random().index(kEndRows);
    engine::Entity& rocket = poolRockets.take();
    rocket.get<Rocket>()->init(endX, endY);
    game.layer(Battle::Layer::Rockets).addChild(rocket);
}
