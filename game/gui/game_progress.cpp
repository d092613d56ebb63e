/*
 * Keeps the boss bar and the boss picture as two child entities and refreshes the bar's progress
 * from the battle's kill count every frame. Both are built in the constructor and join the tree in
 * onAdded.
 */
#include "gui/game_progress.hpp"

#include "battle/battle_screen.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "gui/progress_bar.hpp"
#include "shell/session.hpp"
#include "units/enemies/enemy_spawner.hpp"

namespace {

constexpr engine::Point kBossAt{780, 12};

std::unique_ptr<engine::ImageSprite> image(const engine::AssetPack& pack, const char* path) {
    return std::make_unique<engine::ImageSprite>(pack.image(path));
}

}  // namespace

GameProgress::GameProgress(BattleScreen& screen, double x, double y)
    : game(&screen),
      barEntity_(std::make_unique<engine::Entity>()),
      bossEntity_(std::make_unique<engine::Entity>()) {
    const engine::AssetPack& pack = screen.session().pack();
    bar = &barEntity_->add<ProgressBar>(image(pack, "gui/boss/boss_bar_back"),
                                        image(pack, "gui/boss/boss_bar_front"), x, y, progress);
    // The picture has a fixed place that does not depend on x and y, so moving the bar leaves it
    // behind.
    bossEntity_->add<engine::ImageSprite>(pack.image("gui/boss/boss")).setXY(kBossAt.x, kBossAt.y);
}

void GameProgress::onAdded() {
    owner()->addChild(*barEntity_);
    owner()->addChild(*bossEntity_);
}

// Worked out afresh each frame, so no kill has to be reported here: no kills give 0, and
// kCountForBoss kills give 1.
void GameProgress::onUpdate(double /*dt*/) { progress = game->killsTowardBoss() / EnemySpawner::kCountForBoss; }
