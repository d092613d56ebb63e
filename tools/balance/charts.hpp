#pragma once

#include <string>
#include <vector>

#include "plot.hpp"
#include "run_record.hpp"

namespace balance {

// Area over time, every strategy on one chart.
Chart areaChart(const std::vector<RunRecord>& records);
// Minutes spent in each area number, summed over the missions.
Chart areaTimeChart(const std::vector<RunRecord>& records);
// Coins over time, on a logarithmic scale.
Chart moneyChart(const std::vector<RunRecord>& records);

// The three charts as area.png, area_time.png and money.png in `folder`; the first file that cannot be
// written, or empty.
std::string writeCharts(const std::vector<RunRecord>& records, const std::string& folder);

}  // namespace balance
