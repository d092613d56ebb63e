#pragma once

#include <array>
#include <vector>

#include "engine/anim/action.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "units/enemies/enemies_factory.hpp"
#include "units/enemies/enemy_positions.hpp"

class Battle;

// Keeps the three slots filled, brings the boss after a run of kills and turns the boss's death into the
// next area. A component of the battle layer, so that it and its timer pause with the battle.
class EnemySpawner : public engine::ComponentKindOf<EnemySpawner> {
public:
    SB_COMPONENT_NAME(EnemySpawner)
    explicit EnemySpawner(Battle& game);

    // Idle enemy entities, ready to be sent in.
    std::vector<engine::Entity*> tanks;
    std::array<EnemyPositions, 3> positions = kEnemySlots;
    Battle& game;
    // Arrivals and deaths counted before the field is left to empty for the boss.
    static constexpr int kCountForBoss = 50;

    // One for every arrival and one for every death, so each enemy counts twice; the boss never counts.
    int enemiesCounter = 0;
    // Boss 1 to 5 at places 0 to 4.
    std::vector<engine::Entity*> bosses;

    void onStart() override;
    void initEnemies();
    void initBosses();
    void spawn();
    void spawnBoss();
    void onKillEnemy(engine::Entity* entity);
    void onKillBoss(engine::Entity* entity);
    void hide();
    // At full black: the next area is set up and shown.
    void show();
    // The fade is gone: the next wave comes in.
    void onShown();
    double getNumKillEnemies() const;

private:
    // The single timer: a new one replaces the one still pending. Its three timelines are made once and
    // reused, so that kills and level changes allocate nothing.
    void startTimer(engine::Action& steps);

    engine::ActionPtr refill_;
    engine::ActionPtr fadeOut_;
    engine::ActionPtr fadeIn_;

    std::vector<EnemyBundle> made_;
    std::vector<engine::Connection> killConnections_;
};
