/*
 * Turns a run's record into the two forms it leaves in: JSON that a second process reads back into
 * an equal record, and a CSV with one line for each minute row. The JSON side rests on one
 * converter pair for each struct, nested rows included.
 */
#include "run_record.hpp"

#include <ostream>

#include "qa/script_command.hpp"

// Amounts travel between the processes as their exact text.
inline void to_json(nlohmann::json& json, const Amount& amount) { json = amount.toText(); }
inline void from_json(const nlohmann::json& json, Amount& amount) {
    // Text that does not parse becomes 0 without an error, while a JSON value that is not a string
    // throws from get.
    amount = Amount::parse(json.get<std::string>()).value_or(Amount(0));
}

namespace balance {

// The member names double as JSON keys, and reading throws when one is missing, so a new field has
// to be added to its list here to survive the trip.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TankRow, open, lvlDamage, lvlCrit, lvlHealth, damage, crit, health)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MinuteRow, minute, mission, area, rank, money, tanks, kills, bossKills,
                                   heroDeaths, skillUses)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AreaVisit, mission, area, start, end)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Fault, time, what, count)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AwayRow, seconds, kills, areas, coins, after)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RunRecord, strategy, seconds, rows, visits, faults, away)

void writeRowsCsv(std::ostream& out, const RunRecord& record) {
    out << "minute,mission,area,rank,money";
    // Seven columns for each of the three tanks, in the order the row loop below writes them; with
    // 5 columns before and 6 after, a line has 32.
    for (int tank = 1; tank <= 3; ++tank) {
        const std::string t = "tank" + std::to_string(tank) + "_";
        out << ',' << t << "open," << t << "damage_level," << t << "crit_level," << t << "health_level," << t
            << "damage," << t << "crit," << t << "health";
    }
    out << ",kills,boss_kills,hero_deaths,repair_uses,field_uses,rocket_uses\n";
    for (const MinuteRow& row : record.rows) {
        out << row.minute << ',' << row.mission << ',' << row.area << ',' << row.rank << ',' << row.money.toText();
        for (const TankRow& tank : row.tanks) {
            out << ',' << (tank.open ? 1 : 0) << ',' << tank.lvlDamage << ',' << tank.lvlCrit << ','
                << tank.lvlHealth << ',' << tank.damage.toText() << ',' << tank.crit.toText() << ','
                << tank.health.toText();
        }
        out << ',' << row.kills << ',' << row.bossKills << ',' << row.heroDeaths << ',' << row.skillUses[0] << ','
            << row.skillUses[1] << ',' << row.skillUses[2] << '\n';
    }
}

nlohmann::json toJson(const RunRecord& record) { return record; }

RunRecord recordFromJson(const nlohmann::json& json) { return json.get<RunRecord>(); }

}  // namespace balance
