/*
 * Finds pictures whose content runs into the edge of their frame. cutFrames walks the pack's
 * assets, passes over those that meetsEdges exempts by path, and has cutEdges read the border
 * pixels of the rest. What comes back is text for an error message, one entry a picture, and an
 * empty list means that nothing was found.
 */
#include "frame_checks.hpp"

#include <string_view>
#include <utility>

#include "pack_writer.hpp"

namespace assetgen {

namespace {

// Drawn to touch their edges: backgrounds meet the stage's edges and each other, bars and windows fill their
// boxes.
constexpr std::string_view kMeetEdges[] = {
    "backs/",        "main_screen/main_back_", "bar_back",          "bar_front",          "gui/bars/",
    "gui/boss/",     "gui/angar/unlock_panel", "gui/angar/upgrade", "gui/options/window", "gui/away/window",
    "gui/away/bar_", "ranks/points",           "ranks/rank_window",
};

// Matches by prefix, so "gui/angar/upgrade" exempts each path that begins with it, not just that
// one picture.
bool meetsEdges(const std::string& path) {
    for (std::string_view exempt : kMeetEdges)
        if (path.starts_with(exempt)) return true;
    return false;
}

// The edges that something reaches, as "top", "right", "bottom", "left"; empty when none does.
std::string cutEdges(const Pixels& p) {
    // Four bytes a pixel, row by row, alpha last: in a picture 4 wide, pixel (1, 2) has its alpha
    // at (2 * 4 + 1) * 4 + 3 = 39.
    const auto alpha = [&](int x, int y) { return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3]; };
    bool seeThrough = false;
    for (std::size_t i = 3; i < p.rgba.size() && !seeThrough; i += 4) seeThrough = p.rgba[i] < 255;
    if (!seeThrough) return {};
    bool top = false, right = false, bottom = false, left = false;
    // Any alpha above 0 counts as reaching the edge, however faint, and a corner pixel counts for
    // both of its edges.
    for (int x = 0; x < p.width; ++x) {
        top = top || alpha(x, 0);
        bottom = bottom || alpha(x, p.height - 1);
    }
    for (int y = 0; y < p.height; ++y) {
        left = left || alpha(0, y);
        right = right || alpha(p.width - 1, y);
    }
    std::string edges;
    for (const auto& [reached, name] :
         {std::pair{top, "top"}, {right, "right"}, {bottom, "bottom"}, {left, "left"}})
        if (reached) edges += edges.empty() ? name : std::string(",") + name;
    return edges;
}

}  // namespace

std::vector<std::string> cutFrames(const PackWriter& pack) {
    std::vector<std::string> found;
    for (const auto& [path, asset] : pack.assets())
        if (asset.kind == "image" && asset.pixels.width > 0 && !meetsEdges(path))
            if (const std::string edges = cutEdges(asset.pixels); !edges.empty())
                found.push_back(path + " (" + edges + ")");
    return found;
}

}  // namespace assetgen
