/*
 * Draws a line chart with cairo into an image in memory and saves it as a PNG. writeChartPng takes
 * the data's span on both axes, widens it to round steps, measures texts to divide up the space,
 * and then paints grid, frame, titles, lines and legend in that order, later parts covering
 * earlier ones. On a log axis the y range, step and ticks are exponents of ten, while the points
 * keep their plain values until they are placed. Colour, font and line width stay set in the cairo
 * context until they are changed, so the order of the calls matters.
 */
#include "plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace balance {
namespace {

struct Rgb {
    double r, g, b;
};
// A common categorical palette: neighbouring lines are told apart at a glance.
constexpr Rgb kPalette[] = {{0.12, 0.47, 0.71}, {0.84, 0.15, 0.16}, {0.17, 0.63, 0.17}, {1.00, 0.50, 0.05},
                            {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50}};
constexpr double kMargin = 16;
constexpr double kTitleSize = 20;
constexpr double kLabelSize = 15;
constexpr double kTickSize = 13;
constexpr int kTargetTicks = 6;

// On a log axis both ends are exponents: 1 to 1000 is held as 0 to 3.
struct Range {
    double low, high;
};

// A 1, 2 or 5 times a power of ten, so that about `count` steps span `span`.
double niceStep(double span, int count) {
    // A span of 23 in 6 steps gives a raw step of 3.83 and a power of 1, so 5 is the first factor
    // large enough. A raw step of 7 passes all three and gets 10. The span must be above 0, or the
    // logarithm is not finite.
    const double raw = span / count;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power) return factor * power;
    return 10 * power;
}

std::string tickText(double value, bool logScale) {
    char text[32];
    if (logScale) {
        const int exponent = static_cast<int>(std::lround(value));
        // Exponents from -3 to 4 are written out, as 0.001 up to 10000; 5 becomes "1e5".
        if (exponent >= -3 && exponent <= 4) {
            std::snprintf(text, sizeof text, "%g", std::pow(10, exponent));
        } else {
            std::snprintf(text, sizeof text, "1e%d", exponent);
        }
    } else {
        // Ticks are made by adding up steps, which can leave a tiny remainder such as 1e-17 in
        // place of 0.
        std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-12 ? 0.0 : value);
    }
    return text;
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void showText(cairo_t* cr, const std::string& text, double x, double y, double alignX) {
    cairo_move_to(cr, x - alignX * textWidth(cr, text), y);
    cairo_show_text(cr, text.c_str());
}

// The data's span of one axis, widened a little where it is a single value.
Range spanOf(const Chart& chart, bool yAxis) {
    // Starts inside out, so the first value sets both ends. If no value counts, low stays infinite
    // and the span becomes 0 to 1.
    Range range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& series : chart.series) {
        for (const auto& [x, y] : series.points) {
            double v = yAxis ? y : x;
            if (yAxis && chart.logY) {
                // Has no logarithm; the line drawing skips these points too.
                if (v <= 0) continue;
                v = std::log10(v);
            }
            range.low = std::min(range.low, v);
            range.high = std::max(range.high, v);
        }
    }
    if (!std::isfinite(range.low)) return {0, 1};
    // A lone 7 becomes 6 to 8: a span of 0 would break niceStep() and the divisions by the axis
    // length.
    if (range.high - range.low < 1e-9) return {range.low - 1, range.high + 1};
    return range;
}

}  // namespace

bool writeChartPng(const Chart& chart, const std::string& path, int width, int height) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // A new image is all zeros, which is black in this format, so the background has to be
    // painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Axis ranges on nice steps; a log axis steps by whole decades.
    Range xr = spanOf(chart, false);
    Range yr = spanOf(chart, true);
    // A linear axis takes in 0, so values from 40 to 50 are shown on 0 to 50. On a log axis 0 is
    // the exponent of 1 and has no such meaning.
    if (!chart.logY) yr.low = std::min(yr.low, 0.0);
    const double xStep = niceStep(xr.high - xr.low, kTargetTicks);
    // A log axis steps by whole decades.
    const double yStep = chart.logY ? std::max(1.0, niceStep(yr.high - yr.low, kTargetTicks))
                                    : niceStep(yr.high - yr.low, kTargetTicks);
    // A hair past a step (a run that ends a frame after its last hour) does not add one.
    const auto snap = [](Range r, double step) {
        // With a step of 5 an end of 20.000001 stays at 20, while 20.1 goes up to 25.
        return Range{std::floor(r.low / step + 1e-6) * step, std::ceil(r.high / step - 1e-6) * step};
    };
    xr = snap(xr, xStep);
    yr = snap(yr, yStep);

    // The plot area: room for the title, the tick labels and the axis titles.
    cairo_set_font_size(cr, kTickSize);
    double widestTick = 0;
    for (double y = yr.low; y <= yr.high + yStep / 2; y += yStep)
        widestTick = std::max(widestTick, textWidth(cr, tickText(y, chart.logY)));
    cairo_set_font_size(cr, kLabelSize);
    double legendWidth = 0;
    for (const auto& series : chart.series) legendWidth = std::max(legendWidth, textWidth(cr, series.name));
    // The 48 beside the text are what the legend uses below: the sample line runs from 8 to 32,
    // the name starts at 40, and 8 remain at its right.
    const double legendBox = legendWidth + 48;
    const double left = kMargin + kLabelSize + 10 + widestTick + 8;
    // The legend stands beside the plot, where no line can hide behind it.
    const double right = width - kMargin - legendBox - 12;
    const double top = kMargin + kTitleSize + 14;
    const double bottom = height - kMargin - kLabelSize - kTickSize - 14;
    const auto px = [&](double x) { return left + (x - xr.low) / (xr.high - xr.low) * (right - left); };
    // Takes a plain data value, which must be above 0 on a log axis. Image y grows downwards,
    // hence the subtraction: on a log range of 0 to 3 a value of 10 lands a third of the way up.
    const auto py = [&](double y) {
        const double v = chart.logY ? std::log10(y) : y;
        return bottom - (v - yr.low) / (yr.high - yr.low) * (bottom - top);
    };

    // Grid and ticks.
    cairo_set_line_width(cr, 1);
    // Half a step of slack keeps the last tick when the added steps end up a hair above the range.
    for (double x = xr.low; x <= xr.high + xStep / 2; x += xStep) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        // A line of width 1 centred on a half coordinate fills one column of pixels; on a whole
        // one it would blur over two.
        cairo_move_to(cr, std::round(px(x)) + 0.5, top);
        cairo_line_to(cr, std::round(px(x)) + 0.5, bottom);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        showText(cr, tickText(x, false), px(x), bottom + kTickSize + 6, 0.5);
    }
    for (double y = yr.low; y <= yr.high + yStep / 2; y += yStep) {
        // `y` is already an exponent on a log axis, so py() would take the logarithm a second
        // time.
        const double at = bottom - (y - yr.low) / (yr.high - yr.low) * (bottom - top);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, left, std::round(at) + 0.5);
        cairo_line_to(cr, right, std::round(at) + 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        // The baseline sits a third of the text size below the grid line, which roughly centres
        // the digits on it.
        showText(cr, tickText(y, chart.logY), left - 8, at + kTickSize / 3, 1);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
    cairo_stroke(cr);

    // Titles.
    cairo_set_font_size(cr, kTitleSize);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    showText(cr, chart.title, width / 2.0, kMargin + kTitleSize, 0.5);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kLabelSize);
    showText(cr, chart.xLabel, (left + right) / 2, height - kMargin, 0.5);
    cairo_save(cr);
    // The origin moves to the middle of the axis and turns a quarter to the left, so the title
    // reads upwards; the restore undoes both for what follows.
    cairo_translate(cr, kMargin + kLabelSize, (top + bottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    showText(cr, chart.yLabel, 0, 0, 0.5);
    cairo_restore(cr);

    // The lines, clipped to the plot area.
    cairo_save(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    // A clip can only be narrowed, so the save and restore around it are what free the legend,
    // outside this area, to be drawn.
    cairo_clip(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        // The ninth series gets the first colour again. The legend picks by the same index, so
        // both must change together.
        const Rgb& colour = kPalette[i % std::size(kPalette)];
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        bool drawing = false;
        double lastY = 0;
        for (const auto& [x, y] : chart.series[i].points) {
            // A value without a logarithm breaks the line, and the next one that has one starts a
            // new piece.
            if (chart.logY && y <= 0) {
                drawing = false;
                continue;
            }
            if (!drawing) {
                cairo_move_to(cr, px(x), py(y));
                drawing = true;
            } else {
                // Keeps the old height up to the new x and then jumps: from (1, 10) to (2, 30) the
                // line passes through (2, 10).
                if (chart.steps) cairo_line_to(cr, px(x), lastY);
                cairo_line_to(cr, px(x), py(y));
            }
            lastY = py(y);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // The legend, right of the plot area.
    cairo_set_font_size(cr, kLabelSize);
    const double rowHeight = kLabelSize + 6;
    // Rows of 21 with 5 above and below: three series make a box 73 high.
    const double boxHeight = rowHeight * static_cast<double>(chart.series.size()) + 10;
    const double boxLeft = right + 12;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, boxLeft, top, legendBox, boxHeight);
    // Keeps the path, so the stroke below outlines the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const Rgb& colour = kPalette[i % std::size(kPalette)];
        const double y = top + 5 + rowHeight * (static_cast<double>(i) + 0.5);
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, boxLeft + 8, y);
        cairo_line_to(cr, boxLeft + 32, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        showText(cr, chart.series[i].name, boxLeft + 40, y + kLabelSize / 3, 0);
    }

    cairo_surface_flush(surface.get());
    // False for a path that cannot be written, and also for a surface that could not be created,
    // since cairo keeps that error in the surface.
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Frees what cairo and fontconfig cache for the whole process. cairo goes first, as its font
// caches hold fontconfig's objects, and no cairo object may be in use any more.
void releaseChartFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace balance
