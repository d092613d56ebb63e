#include "units/skills/rocket_skill.hpp"

#include "effects/effects_factory.hpp"
#include "screens/game_screen.hpp"
#include "units/skills/poolable_animation.hpp"

namespace {
constexpr int kExplosionPrefill = 20;
}  // namespace

RocketSkill::RocketSkill(GameScreen& screen)
    : game(screen), poolExplotions([this] { return fillExplotionPool(); }, kExplosionPrefill) {}

std::unique_ptr<engine::Entity> RocketSkill::fillExplotionPool() {
    auto explosion = std::make_unique<engine::Entity>();
    auto movie = EffectsFactory::createEffect("explosion");
    movie->pointerEnabled = false;
    explosion->addComponent(std::move(movie));
    explosion->add<PoolableAnimation>(&poolExplotions);
    return explosion;
}

// The rockets' pool and their launches plug in here; until then a barrage ends as soon as it starts and the
// skill goes back to the screen, ready for the next one.
void RocketSkill::onUpdate(double /*dt*/) { game.idleRocketSkill = owner()->release(*this); }
