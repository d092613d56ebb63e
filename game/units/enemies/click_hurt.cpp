/*
 * Turns a press on the enemy's sprite into a hit, a click effect and a tutorial event, in that
 * order.
 */
#include "units/enemies/click_hurt.hpp"

#include "screens/game_screen.hpp"
#include "shell/g.hpp"
#include "tutorial/tutorial_manager.hpp"
#include "units/enemies/enemy.hpp"

namespace {
constexpr double kTapShare = 0.25;
}  // namespace

// Presses on the enemy's children (a muzzle flash, the health bar) bubble up to this sprite too.
void ClickHurt::onStart() {
    pressListener_ =
        engine::spriteOf(*owner())->pointerDown.connect([this](const engine::PointerEvent&) { onDown(); });
}

void ClickHurt::onDown() {
    enemy = owner()->get<Enemy>();
    if (!enemy) return;
    double damage = 0;
    // Locked tanks add nothing: open tanks with damage 10 and 30 give 2.5 + 7.5 = 10 per tap.
    for (const TankData& tank : G::gameData->tanks)
        if (tank.isOpen) damage += tank.damage * kTapShare;
    const engine::Sprite& image = *engine::spriteOf(*owner());
    // The position is taken before the hit, which may kill the enemy.
    const double sx = image.x, sy = image.y;
    enemy->setDamage(damage, false);
    if (GameScreen::instance)
        GameScreen::instance->showClickEffect(sx, sy, image.naturalWidth(), image.naturalHeight());
    TutorialManager::eventHurtEnemy.emit();
}
