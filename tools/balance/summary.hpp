#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "run_record.hpp"
#include "strategy.hpp"

namespace balance {

// The areas whose first arrival the summary times.
inline constexpr std::array kMilestoneAreas = {10, 25, 50, 100};

// One strategy's run in a line, in seconds of game time; a milestone never reached is empty.
struct Summary {
    std::string strategy;
    double seconds = 0;
    std::optional<double> firstBoss;
    std::array<std::optional<double>, kMilestoneAreas.size()> areas{};
    std::optional<double> firstPromotion;
    // The longest stay in one area (the last stay counts up to the end of the run).
    AreaVisit longestStall;
    bool stallRanToEnd = false;
    // Where the run ended.
    int mission = 0;
    int area = 0;
    std::vector<Fault> faults;
    // Where the run ended and where the time away after it took the game.
    MinuteRow end;
    std::vector<AwayRow> away;
};

Summary summarize(const RunRecord& record);

void writeSummaryCsv(std::ostream& out, const std::vector<Summary>& summaries);
// The table, and under it the strategies that were played.
void writeSummaryMarkdown(std::ostream& out, const std::vector<Summary>& summaries,
                          const std::vector<Strategy>& strategies, double hours, std::uint64_t seed);

// "2:05:09" (hours, minutes, seconds of game time, rounded to the second).
std::string clockTime(double seconds);

}  // namespace balance
