#include "shell/autosave.hpp"

#include "shell/g.hpp"
#include "shell/game_under_way.hpp"

void Autosave::onUpdate(double dt) {
    if (!isGameUnderWay()) return;
    played_ += dt;
    if (played_ < kInterval) return;
    played_ -= kInterval;
    G::model->saveIfChanged();
}
