#include "units/scraps.hpp"

#include "battle/battle.hpp"
#include "engine/core/pool.hpp"

namespace {
constexpr double kFadeTime = 1;
}  // namespace

Scraps::Scraps(Battle& screen) : game(screen) {}

void Scraps::onAdded() {
    scrap = engine::spriteOf(*owner());
    alphaListener_ =
        scrap->alpha.changed.connect([this](double value, double old) { onChangeScrapSmall(value, old); });
}

void Scraps::init(double x, double y) {
    scrap->setXY(x, y);
    scrap->alpha.animate(1, 0, kFadeTime);
}

void Scraps::onChangeScrapSmall(double value, double old) {
    // Only the end of a fade: the reset to 1 at the next show goes the other way.
    if (value > 0 || value >= old) return;
    game.pool(Battle::Pool::SmallScraps).put(*owner());
    owner()->detach();
}
