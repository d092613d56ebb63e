#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "simulation.hpp"
#include "summary.hpp"

namespace {

using balance::RunRecord;

constexpr double kMinute = 60;

// Each run is played once per test binary; the game takes seconds to play minutes under the sanitizers.
const RunRecord& played(const std::string& name, double minutes) {
    static std::map<std::string, RunRecord> runs;
    auto found = runs.find(name);
    if (found == runs.end()) {
        found = runs.emplace(name, balance::simulate(*balance::findShipped(name), minutes * kMinute, 1, {})).first;
    }
    return found->second;
}

struct CsvRow {
    int minute, mission, area, bossKills;
};

// The CSV as a reader of it sees it: the columns by their header names.
std::vector<CsvRow> readCsv(const RunRecord& record) {
    std::ostringstream text;
    balance::writeRowsCsv(text, record);
    std::istringstream lines(text.str());
    std::string line;
    std::getline(lines, line);
    std::map<std::string, std::size_t> column;
    {
        std::istringstream header(line);
        std::string name;
        for (std::size_t i = 0; std::getline(header, name, ','); ++i) column[name] = i;
    }
    std::vector<CsvRow> rows;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream cellText(line);
        for (std::string cell; std::getline(cellText, cell, ',');) cells.push_back(cell);
        EXPECT_EQ(cells.size(), column.size()) << line;
        rows.push_back({std::stoi(cells.at(column.at("minute"))), std::stoi(cells.at(column.at("mission"))),
                        std::stoi(cells.at(column.at("area"))), std::stoi(cells.at(column.at("boss_kills")))});
    }
    return rows;
}

// The first row where `reached` holds must be the first whole minute at or after `seconds`.
template <class Reached>
void expectFirstRowAt(const std::vector<CsvRow>& rows, double seconds, Reached reached, const char* what) {
    const auto row = std::find_if(rows.begin(), rows.end(), reached);
    ASSERT_NE(row, rows.end()) << what;
    EXPECT_LT((row->minute - 1) * kMinute, seconds) << what;
    EXPECT_GE(row->minute * kMinute, seconds) << what;
}

TEST(Simulation, TappingBringsTheFirstBossSoonerThanIdling) {
    const auto idle = balance::summarize(played("idle", 6));
    const auto casual = balance::summarize(played("casual", 6));
    ASSERT_TRUE(casual.firstBoss);
    // Idling may not get there at all within the run, which is later still.
    if (idle.firstBoss) {
        EXPECT_LT(*casual.firstBoss, *idle.firstBoss);
    }
}

TEST(Simulation, TheSummaryAgreesWithTheRows) {
    const RunRecord& record = played("fast", 15);
    const balance::Summary summary = balance::summarize(record);
    const std::vector<CsvRow> rows = readCsv(record);
    ASSERT_EQ(rows.size(), 16u);  // minutes 0 to 15
    EXPECT_EQ(rows.front().minute, 0);
    EXPECT_EQ(rows.back().minute, 15);

    ASSERT_TRUE(summary.firstBoss);
    expectFirstRowAt(
        rows, *summary.firstBoss, [](const CsvRow& r) { return r.bossKills >= 1; }, "first boss");
    ASSERT_TRUE(summary.areas[0]) << "area 10 within 15 minutes";
    expectFirstRowAt(
        rows, *summary.areas[0], [](const CsvRow& r) { return r.area >= 10; }, "area 10");
    EXPECT_FALSE(summary.areas[1]);
    EXPECT_EQ(summary.mission, rows.back().mission);
    EXPECT_EQ(summary.area, rows.back().area);

    // The longest stall, in whole minutes of rows: no run of rows in one area is more than a minute longer.
    const double stall = summary.longestStall.end - summary.longestStall.start;
    int longestRun = 0;
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start;
        while (end + 1 < rows.size() && rows[end + 1].area == rows[start].area &&
               rows[end + 1].mission == rows[start].mission) {
            ++end;
        }
        longestRun = std::max(longestRun, rows[end].minute - rows[start].minute);
        start = end + 1;
    }
    EXPECT_LE(longestRun * kMinute, stall + 1e-6);
    EXPECT_LE(stall, (longestRun + 2) * kMinute);
}

}  // namespace
