#include "units/enemies/click_hurt.hpp"

#include "battle/battle.hpp"
#include "engine/assets/asset_pack.hpp"
#include "model/game_model.hpp"
#include "shell/session.hpp"
#include "units/enemies/enemy.hpp"

// Presses on the enemy's children (a muzzle flash, the health bar) bubble up to this sprite too.
void ClickHurt::onStart() {
    pressListener_ =
        engine::spriteOf(*owner())->pointerDown.connect([this](const engine::PointerEvent&) { onDown(); });
}

void ClickHurt::onDown() {
    enemy = owner()->get<Enemy>();
    if (!enemy) return;
    const engine::Sprite& image = *engine::spriteOf(*owner());
    const double sx = image.x, sy = image.y;
    Battle& game = *enemy->game;
    enemy->setDamage(game.battleModel().tapDamage(), false);
    game.showClickEffect(sx, sy, image.naturalWidth(), image.naturalHeight());
    game.session().pack().sound("sounds/tap_hit").play();
    game.session().events.eventHurtEnemy.emit();
}
