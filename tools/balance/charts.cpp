/*
 * Turns the records of finished runs into charts with one series per record, labelled with its
 * strategy, and writes them as PNG files. Each chart function only reads the records and returns
 * its data, converting seconds or minutes to the axis unit; writeCharts builds all of them before
 * it writes the first.
 */
#include "charts.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

namespace balance {
namespace {

constexpr double kHour = 3600;
constexpr double kMinute = 60;

}  // namespace

Chart areaChart(const std::vector<RunRecord>& records) {
    Chart chart{
        "Area reached over time", "game time (hours)", "area (back to 1 at each promotion)", false, true, {}};
    for (const RunRecord& record : records) {
        Chart::Series series{record.strategy, {}};
        for (const AreaVisit& visit : record.visits) series.points.emplace_back(visit.start / kHour, visit.area);
        // Visits give only their start points, so a last point carries the final area to the end
        // of the run. A last visit to area 7 from 1800 s in a 3600 s run gives (0.5, 7) and (1,
        // 7). A run without visits stays an empty series.
        if (!record.visits.empty()) series.points.emplace_back(record.seconds / kHour, record.visits.back().area);
        chart.series.push_back(std::move(series));
    }
    return chart;
}

Chart areaTimeChart(const std::vector<RunRecord>& records) {
    Chart chart{
        "Time spent in each area (all missions together)", "area", "game time spent (minutes)", true, false, {}};
    for (const RunRecord& record : records) {
        std::map<int, double> spent;
        // Repeat visits to an area add up: 60 s and 120 s in area 3 become one point of 3 minutes.
        // The map also keeps the points in ascending order of area.
        for (const AreaVisit& visit : record.visits) spent[visit.area] += visit.end - visit.start;
        Chart::Series series{record.strategy, {}};
        for (const auto& [area, seconds] : spent) series.points.emplace_back(area, seconds / kMinute);
        chart.series.push_back(std::move(series));
    }
    return chart;
}

Chart moneyChart(const std::vector<RunRecord>& records) {
    // Drawn as powers of ten, which go on past the largest double as the coins do.
    Chart chart{"Coins in hand over time",
                "game time (hours)",
                "coins (power of ten, below 1 drawn as 0)",
                false,
                false,
                {}};
    for (const RunRecord& record : records) {
        Chart::Series series{record.strategy, {}};
        for (const MinuteRow& row : record.rows) {
            // The logarithm is put together from the parts, so the amount is never converted to a
            // double: mantissa 2.5 with exponent 6 gives about 6.4. Amounts of 1 or less become 0,
            // which keeps zero away from log10.
            const double power = row.money > 1 ? static_cast<double>(row.money.exponent()) +
                                                     std::log10(std::fabs(row.money.mantissa()))
                                               : 0;
            series.points.emplace_back(row.minute * kMinute / kHour, power);
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

std::string writeCharts(const std::vector<RunRecord>& records, const std::string& folder) {
    const std::pair<Chart, const char*> charts[] = {{areaChart(records), "area.png"},
                                                    {areaTimeChart(records), "area_time.png"},
                                                    {moneyChart(records), "money.png"}};
    std::string failed;
    for (const auto& [chart, file] : charts) {
        const std::string path = (std::filesystem::path(folder) / file).string();
        // After the first failure the remaining charts are skipped, but the loop still ends
        // normally, so the fonts are released either way.
        if (failed.empty() && !writeChartPng(chart, path)) failed = path;
    }
    releaseChartFonts();
    return failed;
}

}  // namespace balance
