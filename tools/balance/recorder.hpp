#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "run_record.hpp"

namespace engine {
class Entity;
}
class GameScreen;

class Main;

namespace balance {

// Watches the game after every frame, without touching it: counts kills, boss kills, hero deaths and skill
// uses, follows the areas, and writes a row at every whole minute of game time.
class Recorder {
public:
    Recorder(const Main& main, RunRecord& record);

    // After a frame that ended at `time` seconds of game time (0 before the first).
    void observe(double time);

private:
    void follow(GameScreen& game);
    MinuteRow row(int minute) const;

    const Main& main_;
    RunRecord& record_;
    GameScreen* game_ = nullptr;
    // The enemies and heroes of the previous frame; an enemy leaves the field only by dying, a hero only
    // by being destroyed.
    std::vector<std::pair<const engine::Entity*, bool>> enemies_;
    std::vector<const engine::Entity*> heroes_;
    std::array<engine::Connection, 3> skillClicks_;
    int nextMinute_ = 0;
    int kills_ = 0;
    int bossKills_ = 0;
    int heroDeaths_ = 0;
    std::array<int, 3> skillUses_{};
};

}  // namespace balance
