#pragma once

#include <string>
#include <utility>
#include <vector>

namespace balance {

// A line chart: titled axes, a legend, linear or logarithmic y, lines drawn as steps or straight.
struct Chart {
    struct Series {
        std::string name;
        std::vector<std::pair<double, double>> points;
    };
    std::string title;
    std::string xLabel;
    std::string yLabel;
    bool logY = false;
    // Holds each value until the next point (a level that jumps), rather than joining them straight.
    bool steps = false;
    std::vector<Series> series;
};

// Writes the chart as a PNG of width x height pixels; false when the file cannot be written.
bool writeChartPng(const Chart& chart, const std::string& path, int width = 960, int height = 540);

// Hands back what cairo and fontconfig keep for the fonts, once the last chart is drawn.
void releaseChartFonts();

}  // namespace balance
