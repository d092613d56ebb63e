/*
 * Runs the cycle of a battle area: enemies arrive, die and are replaced until the counter reaches
 * kCountForBoss, then the boss comes to an empty field and its death fades the screen over to the
 * next area. Deaths come in through each Enemy's eventKill, and delayed steps go through the
 * single timer in startTimer. The entities are built once in onStart and owned by made_; the idle
 * list, the boss list and the field hold only raw pointers to them.
 */
#include "units/enemies/enemy_spawner.hpp"

#include <algorithm>

#include "battle/battle.hpp"
#include "engine/anim/script.hpp"
#include "engine/core/random.hpp"
#include "engine/display/sprite.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"
#include "units/enemies/enemy.hpp"

namespace {

constexpr int kEnemyTypes = 11;
constexpr int kBossCount = 5;
constexpr double kRefillDelay = 1;
constexpr double kSlideTime = 0.4;
constexpr engine::Point kBossPlace{1000, 200};
constexpr double kFadeWait = 1;
constexpr double kFadeTime = 0.6;

// Slides an enemy in from just off the right edge of the stage.
void slideIn(engine::Entity& entity, engine::Point to) {
    // The image is mirrored and its x is its right edge, so starting one image width past the
    // stage puts it wholly out of view.
    auto& image = *entity.get<engine::Sprite>();
    image.x.animate(stage::width + image.naturalWidth(), to.x, kSlideTime, engine::ease::backOut);
    image.y = to.y;
}

}  // namespace

EnemySpawner::EnemySpawner(Battle& screen) : game(screen) {}

void EnemySpawner::onStart() {
    // The choice is made when the delay ends, not at the kill. If each kill is refilled before the
    // next, the counter is 3 after the first wave and 49 after 23 kills; the 24th makes it 50, and
    // no more enemies are sent in.
    refill_ = engine::sequence(engine::delay(kRefillDelay), engine::call([this] {
                                   if (enemiesCounter >= kCountForBoss)
                                       spawnBoss();
                                   else
                                       spawn();
                               }));
    engine::Sprite& fade = game.fadeSprite();
    // The level change runs on the timeline's own steps, not on the fade's alpha reaching its end.
    fadeOut_ = engine::sequence(engine::delay(kFadeWait), engine::animateTo(fade.alpha, 1, kFadeTime),
                                engine::call([this] { show(); }));
    // With both waits and both fades, the next wave comes about 3.2 s after the boss's death: 1 +
    // 0.6 to black, then 1 + 0.6 back.
    fadeIn_ = engine::sequence(engine::delay(kFadeWait), engine::animateTo(fade.alpha, 0, kFadeTime),
                               engine::call([this] { onShown(); }));
    // The lists must be filled before spawn draws from them.
    initEnemies();
    initBosses();
    spawn();
}

void EnemySpawner::initEnemies() {
    for (int type = 1; type <= kEnemyTypes; ++type) {
        made_.push_back(EnemiesFactory::createEnemy(game.session().pack(), type));
        engine::Entity* entity = made_.back().entity.get();
        killConnections_.push_back(
            entity->get<Enemy>()->eventKill.connect([this](engine::Entity* killed) { onKillEnemy(killed); }));
        tanks.push_back(entity);
    }
}

void EnemySpawner::initBosses() {
    for (int boss = 1; boss <= kBossCount; ++boss) {
        made_.push_back(EnemiesFactory::createBoss(game.session().pack(), boss));
        engine::Entity* entity = made_.back().entity.get();
        bosses.push_back(entity);
        killConnections_.push_back(
            entity->get<Enemy>()->eventKill.connect([this](engine::Entity* killed) { onKillBoss(killed); }));
    }
}

void EnemySpawner::spawn() {
    const GameModel& model = game.battleModel();
    for (EnemyPositions& slot : positions) {
        if (slot.isBusy) continue;
        // A free slot means at most two enemies are out, so at least nine of the eleven are left
        // and the draw is never from an empty list.
        const auto drawn = tanks.begin() + game.random().index(static_cast<int>(tanks.size()));
        engine::Entity& entity = **drawn;
        tanks.erase(drawn);

        entity.get<Enemy>()->init(model.enemyHealth(), model.enemyDamage(), game, &slot);
        slideIn(entity, {slot.x, slot.y});
        slot.isBusy = true;
        game.fieldEnemies().push_back(&entity);
        game.layer(Battle::Layer::Enemies).addChild(entity);
        ++enemiesCounter;
    }
}

void EnemySpawner::spawnBoss() {
    // With enemies still standing this does nothing and sets no retry: the next kill starts the
    // timer again, and the last one finds all slots free.
    if (std::any_of(positions.begin(), positions.end(), [](const EnemyPositions& p) { return p.isBusy; })) return;
    GameModel& model = game.battleModel();
    engine::Entity& boss = *bosses[static_cast<std::size_t>(model.nextBoss())];
    boss.get<Enemy>()->init(model.bossHealth(), model.bossDamage(), game, nullptr);
    slideIn(boss, kBossPlace);
    game.fieldEnemies().push_back(&boss);
    game.layer(Battle::Layer::Enemies).addChild(boss);
}

void EnemySpawner::onKillEnemy(engine::Entity* entity) {
    entity->detach();
    tanks.push_back(entity);
    // Relies on the slot that spawn gave to init. A boss has a null slot, so its kill must go to
    // onKillBoss instead.
    entity->get<Enemy>()->positions->isBusy = false;
    ++enemiesCounter;
    startTimer(*refill_);
}

void EnemySpawner::onKillBoss(engine::Entity* entity) {
    // The boss came only when all slots were free, so no other kill can restart the timer and cut
    // the fade short.
    entity->detach();
    enemiesCounter = 0;
    game.battleModel().killBoss();
    hide();
}

void EnemySpawner::hide() {
    game.showFade(true);
    engine::Sprite& fade = game.fadeSprite();
    fade.alpha = 0;
    startTimer(*fadeOut_);
}

void EnemySpawner::show() {
    game.battleModel().changeArea();
    game.showNextBackground();
    startTimer(*fadeIn_);
}

void EnemySpawner::onShown() {
    game.showFade(false);
    spawn();
}

// Arrivals are included: right after the first wave it gives 3 with nothing killed.
double EnemySpawner::getNumKillEnemies() const { return enemiesCounter; }

void EnemySpawner::startTimer(engine::Action& steps) {
    engine::Script* timer = owner()->get<engine::Script>();
    if (!timer) timer = &owner()->add<engine::Script>();
    // Drops a refill still pending. Two kills 0.5 s apart give one refill, 1 s after the second,
    // and spawn then fills both slots.
    timer->stopAll();
    timer->run(steps);
}
