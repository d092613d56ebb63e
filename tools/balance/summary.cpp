/*
 * Boils each run's record down to its milestones, longest stay and final position, then prints all
 * runs side by side as CSV or Markdown. Times stay in seconds until they are printed, and a
 * milestone that was not reached stays an empty optional, which each format renders in its own
 * way.
 */
#include "summary.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "qa/script_command.hpp"
#include "tools/big_number.hpp"

namespace balance {
namespace {

// The boss's death raises the area, so the first boss falls when the first area is left.
std::optional<double> firstArrival(const RunRecord& record, auto reached) {
    // Takes the first match, so the visits have to be in the order they were made.
    for (const AreaVisit& visit : record.visits)
        if (reached(visit)) return visit.start;
    return std::nullopt;
}

// An unreached milestone leaves its cell empty, which keeps it apart from one reached at 0
// seconds.
std::string csvTime(const std::optional<double>& seconds) { return seconds ? qa::formatNumber(*seconds) : ""; }

std::string mdTime(const std::optional<double>& seconds) { return seconds ? clockTime(*seconds) : "never"; }

}  // namespace

// Rounds once before splitting, so 59.6 seconds gives 0:01:00 and not 0:00:60. For 7509 seconds
// the parts are 7509 / 3600 = 2, 125 % 60 = 5 and 7509 % 60 = 9, giving 2:05:09. Hours are not
// wrapped into days.
std::string clockTime(double seconds) {
    const long total = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

Summary summarize(const RunRecord& record) {
    Summary summary;
    summary.strategy = record.strategy;
    summary.seconds = record.seconds;
    // Only mission 1 counts here: its area 2 is entered once the boss of area 1 has fallen.
    summary.firstBoss = firstArrival(record, [](const AreaVisit& v) { return v.mission == 1 && v.area >= 2; });
    for (std::size_t i = 0; i < kMilestoneAreas.size(); ++i) {
        // The area counts in whichever mission it is reached. With >=, a record that goes from
        // area 9 to 11 still gives area 10 a time, the start of the stay in 11.
        summary.areas[i] = firstArrival(record, [&](const AreaVisit& v) { return v.area >= kMilestoneAreas[i]; });
    }
    summary.firstPromotion = firstArrival(record, [](const AreaVisit& v) { return v.mission >= 2; });
    // The last whole-minute row, or the default row of zeros when the run has none.
    if (!record.rows.empty()) summary.end = record.rows.back();
    summary.away = record.away;
    for (std::size_t i = 0; i < record.visits.size(); ++i) {
        const AreaVisit& visit = record.visits[i];
        // The first visit is taken whatever its length; after it only a strictly longer one wins,
        // so ties go to the earlier stay. For stays of 40, 90 and 90 seconds the second is kept,
        // and stallRanToEnd is false because it is not the last.
        if (i == 0 || visit.end - visit.start > summary.longestStall.end - summary.longestStall.start) {
            summary.longestStall = visit;
            summary.stallRanToEnd = i + 1 == record.visits.size();
        }
    }
    summary.faults = record.faults;
    if (!record.visits.empty()) {
        summary.mission = record.visits.back().mission;
        summary.area = record.visits.back().area;
    }
    return summary;
}

void writeSummaryCsv(std::ostream& out, const std::vector<Summary>& summaries) {
    out << "strategy,game_seconds,first_boss";
    // Header and rows both follow kMilestoneAreas, so changing that array keeps the columns in
    // step.
    for (const int area : kMilestoneAreas) out << ",area_" << area;
    out << ",first_promotion,longest_stall_seconds,longest_stall_mission,longest_stall_area,"
           "longest_stall_ran_to_end,final_mission,final_area\n";
    for (const Summary& s : summaries) {
        out << s.strategy << ',' << qa::formatNumber(s.seconds) << ',' << csvTime(s.firstBoss);
        for (const auto& area : s.areas) out << ',' << csvTime(area);
        out << ',' << csvTime(s.firstPromotion) << ','
            << qa::formatNumber(s.longestStall.end - s.longestStall.start) << ',' << s.longestStall.mission << ','
            << s.longestStall.area << ',' << (s.stallRanToEnd ? 1 : 0) << ',' << s.mission << ',' << s.area
            << '\n';
    }
}

void writeSummaryMarkdown(std::ostream& out, const std::vector<Summary>& summaries,
                          const std::vector<Strategy>& strategies, double hours, std::uint64_t seed) {
    out << "# Balance run: " << qa::formatNumber(hours) << " game hours, seed " << seed << "\n\n"
        << "Game time (h:mm:ss) from the battle's first frame; \"never\" within the run.\n\n"
        << "| strategy | first boss";
    for (const int area : kMilestoneAreas) out << " | area " << area;
    out << " | first promotion | longest stall | ended at |\n|---|---|";
    // The rule line needs one cell for each heading: two before the milestones, one for each
    // milestone and three after, 9 in all with four areas.
    for (std::size_t i = 0; i < kMilestoneAreas.size(); ++i) out << "---|";
    out << "---|---|---|\n";
    for (const Summary& s : summaries) {
        out << "| " << s.strategy << " | " << mdTime(s.firstBoss);
        for (const auto& area : s.areas) out << " | " << mdTime(area);
        out << " | " << mdTime(s.firstPromotion) << " | " << clockTime(s.longestStall.end - s.longestStall.start)
            << " in mission " << s.longestStall.mission << " area " << s.longestStall.area
            << (s.stallRanToEnd ? " (still there at the end)" : "") << " | mission " << s.mission << " area "
            << s.area << " |\n";
    }
    out << "\n## Strategies\n\n| name | taps a second | upgrades | buys tanks | skills | promotion (damage "
           "crit health) |\n"
           "|---|---|---|---|---|---|\n";
    for (const Strategy& s : strategies) {
        out << "| " << s.name << " | " << qa::formatNumber(s.taps) << " | " << policyName(s.upgrade) << " | "
            << (s.tanks ? "yes" : "no") << " | " << (s.skills ? "yes" : "no") << " | ";
        if (s.promote)
            out << s.points[0] << ' ' << s.points[1] << ' ' << s.points[2];
        else
            out << "declined";
        out << " |\n";
    }
    for (const Summary& s : summaries) {
        for (const AwayRow& away : s.away) {
            // The heading goes out with the first summary's row, recognised by its address, so s
            // has to stay a reference into summaries; a copy would never match.
            if (&s == &summaries.front())
                out << "\n## Then " << clockTime(away.seconds) << " away, played by the game\n\n"
                    << "| strategy | at the end of play | after the time away | coins earned | areas gained | "
                       "enemies destroyed |\n|---|---|---|---|---|---|\n";
            // The position and money before the time away come from the last minute row, whereas
            // the first table's end position comes from the last visit.
            out << "| " << s.strategy << " | mission " << s.end.mission << " area " << s.end.area << ", "
                << BigNumber::format(s.end.money) << " coins | mission " << away.after.mission << " area "
                << away.after.area << ", " << BigNumber::format(away.after.money) << " coins | "
                << BigNumber::format(away.coins) << " | " << away.areas << " | " << away.kills << " |\n";
        }
    }
    // Any run may be the first with a fault, so a flag shared by both loops prints the heading
    // once, and a report without faults has no such section.
    bool anyFault = false;
    for (const Summary& s : summaries) {
        for (const Fault& fault : s.faults) {
            if (!anyFault)
                out << "\n## What the game did wrong\n\n| strategy | first seen | what | times "
                       "|\n|---|---|---|---|\n";
            anyFault = true;
            out << "| " << s.strategy << " | " << clockTime(fault.time) << " | " << fault.what << " | "
                << fault.count << " |\n";
        }
    }
}

}  // namespace balance
