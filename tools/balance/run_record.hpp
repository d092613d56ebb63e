#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/amount.hpp"

namespace balance {

// One tank as the hangar shows it.
struct TankRow {
    bool open = false;
    int lvlDamage = 0, lvlCrit = 0, lvlHealth = 0;
    Amount damage = 0, crit = 0, health = 0;
};

// The game at a whole minute of game time; the counts are totals since the battle began.
struct MinuteRow {
    int minute = 0;
    int mission = 0;
    int area = 0;
    std::string rank;
    Amount money = 0;
    std::array<TankRow, 3> tanks{};
    int kills = 0;
    int bossKills = 0;
    int heroDeaths = 0;
    // Repair, protective field, rocket barrage.
    std::array<int, 3> skillUses{};
};

// A stay in one area of one mission, in seconds of game time; the last one ends with the run.
struct AreaVisit {
    int mission = 0;
    int area = 0;
    double start = 0;
    double end = 0;
};

// Something the game did wrong while it was played: first seen at `time`, `count` times in all.
struct Fault {
    double time = 0;
    std::string what;
    int count = 0;
};

// The time away after the run, played by the game itself: what it gave and where the game was after it.
struct AwayRow {
    double seconds = 0;
    int kills = 0;
    int areas = 0;
    Amount coins = 0;
    MinuteRow after;
};

// Everything one strategy's run leaves behind; the summary and the plots are worked out from it.
struct RunRecord {
    std::string strategy;
    double seconds = 0;
    std::vector<MinuteRow> rows;
    std::vector<AreaVisit> visits;
    std::vector<Fault> faults;
    // One row with --away, none without.
    std::vector<AwayRow> away;
};

// The CSV of the rows: a header, then a line per minute.
void writeRowsCsv(std::ostream& out, const RunRecord& record);

// For the trip from a worker process to the one that writes the results.
nlohmann::json toJson(const RunRecord& record);
RunRecord recordFromJson(const nlohmann::json& json);

}  // namespace balance
