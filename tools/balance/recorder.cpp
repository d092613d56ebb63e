/*
 * Builds the run's record by watching the game from outside. Each observe() compares the battle's
 * enemies and heroes with those of the previous call to count losses, extends or opens the current
 * area visit, and adds a row for every minute reached. Skill uses are counted by click handlers
 * that follow() attaches to each new battle screen.
 */
#include "recorder.hpp"

#include <algorithm>

#include "data/game_data.hpp"
#include "gui/main_panel.hpp"
#include "gui/skill_button.hpp"
#include "model/rank_ladder.hpp"
#include "qa/run_view.hpp"
#include "screens/game_screen.hpp"
#include "shell/main_app.hpp"
#include "shell/session.hpp"
#include "units/enemies/enemy.hpp"

namespace balance {
namespace {

constexpr double kMinute = 60;

template <class List, class Item>
bool holds(const List& list, const Item& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

Recorder::Recorder(const Main& main, RunRecord& record) : main_(main), record_(record) {}

void Recorder::observe(double time) {
    GameScreen* game = qa::topBattle(main_);
    if (game && game != game_ && game->mainPanel) follow(*game);
    if (game_) {
        // An enemy seen last time and missing now counts as a kill. The old pointer is only
        // compared, never followed, since its entity may no longer exist; that is why the boss
        // flag is stored beside it.
        for (const auto& [enemy, isBoss] : enemies_) {
            if (holds(game_->enemies, enemy)) continue;
            ++kills_;
            if (isBoss) ++bossKills_;
        }
        for (const engine::Entity* hero : heroes_)
            if (!holds(game_->heroes, hero)) ++heroDeaths_;
        enemies_.clear();
        for (const engine::Entity* enemy : game_->enemies)
            enemies_.emplace_back(enemy, enemy->get<Enemy>()->isBoss);
        heroes_.assign(game_->heroes.begin(), game_->heroes.end());
    }

    const GameData& data = main_.session->model.data();
    // Coming back to an earlier area opens another visit, as only the latest one is compared.
    if (record_.visits.empty() || record_.visits.back().mission != data.mission ||
        record_.visits.back().area != data.level) {
        record_.visits.push_back({data.mission, data.level, time, time});
    }
    record_.visits.back().end = time;
    record_.seconds = time;
    while (time >= nextMinute_ * kMinute) record_.rows.push_back(row(nextMinute_++));
}

// A promotion brings a new battle screen: its lists and buttons are the ones to watch from now on.
void Recorder::follow(GameScreen& game) {
    game_ = &game;
    // Without this, everything left on the old screen would count as killed on the new one.
    enemies_.clear();
    heroes_.clear();
    const MainPanel& panel = *game.mainPanel;
    // This order fixes what each index of skillUses_ stands for.
    const std::array<SkillButton*, 3> skills{panel.repairSkillBtn, panel.protectSkillBtn, panel.rocketsSkillBtn};
    for (std::size_t i = 0; i < skills.size(); ++i) {
        skillClicks_[i] = skills[i]->eventClick.connect([this, i](int) { ++skillUses_[i]; });
    }
}

// The state is read now and `minute` is only the label: if time jumps from 59 to 185 seconds with
// minute 1 next, rows 1, 2 and 3 are added with the same values.
MinuteRow Recorder::row(int minute) const {
    const GameData& data = main_.session->model.data();
    MinuteRow row;
    row.minute = minute;
    row.mission = data.mission;
    row.area = data.level;
    row.rank = rank_ladder::rankAt(data, data.rankId).name;
    row.money = data.money;
    for (std::size_t i = 0; i < row.tanks.size() && i < data.tanks.size(); ++i) {
        const TankData& tank = data.tanks[i];
        row.tanks[i] = {tank.isOpen, tank.lvlDamage, tank.lvlCrit, tank.lvlHealth,
                        tank.damage, tank.crit,      tank.health};
    }
    // Running totals, not counts for the minute: 40 kills in one row and 52 in the next mean 12 in
    // between.
    row.kills = kills_;
    row.bossKills = bossKills_;
    row.heroDeaths = heroDeaths_;
    row.skillUses = skillUses_;
    return row;
}

}  // namespace balance
