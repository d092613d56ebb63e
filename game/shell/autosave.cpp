/*
 * Saves on accumulated play time, carrying what exceeds the interval into the next count.
 */
#include "shell/autosave.hpp"

#include "shell/game_under_way.hpp"
#include "shell/session.hpp"

void Autosave::onUpdate(double dt) {
    if (!isGameUnderWay(&session_)) return;
    played_ += dt;
    if (played_ < kInterval) return;
    played_ -= kInterval;
    session_.model.saveIfChanged();
}
