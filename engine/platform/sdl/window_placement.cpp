/*
 * Stores a window's position, size and fullscreen flag as a small JSON file and fits a remembered
 * placement to the screens present. Reading yields either a complete placement or none, so no
 * caller sees a half-filled one. Fitting works on a copy and touches no file. Writing fills a
 * second file first and moves it over the target as its last step.
 */
#include "engine/platform/sdl/window_placement.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// No window is larger, and no desktop reaches further; anything beyond is a damaged file.
constexpr long kLargestSize = 1 << 15;
constexpr long kFarthestPlace = 1 << 20;
// A settings file is a few dozen bytes; one much larger is not ours.
constexpr std::streamoff kLargestFile = 1 << 16;

// The right and bottom edges are excluded, so a point on the border of two adjoining screens
// belongs to one of them: with x 0 and width 1920, 1919 is inside and 1920 is not.
bool contains(const ScreenArea& screen, long x, long y) {
    return x >= screen.x && x < static_cast<long>(screen.x) + screen.width && y >= screen.y &&
           y < static_cast<long>(screen.y) + screen.height;
}

std::optional<int> wholeIn(const nlohmann::json& object, const char* key, long lowest, long highest) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    // Read wide and checked before narrowing, so 4294967297 is refused instead of turning into 1.
    const auto value = found->get<long long>();
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

bool writeAll(int file, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than offered, so the loop goes on from the first byte not
        // yet taken.
        const ssize_t n = ::write(file, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

WindowPlacement fitToScreens(WindowPlacement remembered, std::span<const ScreenArea> screens) {
    if (screens.empty()) return remembered;
    // The middle decides the screen: x 1800 and width 400 give 2000, which lies on a second screen
    // spanning 1920 to 3839, and the clamp below then moves x to 1920.
    const long middleX = remembered.x + remembered.width / 2L;
    const long middleY = remembered.y + remembered.height / 2L;
    const auto home = std::find_if(screens.begin(), screens.end(),
                                   [&](const ScreenArea& screen) { return contains(screen, middleX, middleY); });
    const ScreenArea& screen = home != screens.end() ? *home : screens.front();
    // The size comes before the position, because the position's upper bounds subtract it and
    // std::clamp needs the lower bound not to exceed the upper.
    remembered.width = std::clamp(remembered.width, 1, std::max(screen.width, 1));
    remembered.height = std::clamp(remembered.height, 1, std::max(screen.height, 1));
    if (home == screens.end()) {
        remembered.x = screen.x + (screen.width - remembered.width) / 2;
        remembered.y = screen.y + (screen.height - remembered.height) / 2;
    }
    remembered.x = std::clamp(remembered.x, screen.x, screen.x + screen.width - remembered.width);
    remembered.y = std::clamp(remembered.y, screen.y, screen.y + screen.height - remembered.height);
    return remembered;
}

std::optional<WindowPlacement> readWindowPlacement(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    // Room for one byte past the limit tells a file that is too large from one of exactly the
    // limit, without reading the rest.
    text.resize(static_cast<std::size_t>(kLargestFile) + 1);
    file.read(text.data(), kLargestFile + 1);
    if (file.gcount() > kLargestFile) return std::nullopt;
    text.resize(static_cast<std::size_t>(file.gcount()));

    // With exceptions off, malformed text gives a discarded value, which the object test below
    // turns away.
    const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    if (!settings.is_object() || !settings.contains("window") || !settings["window"].is_object())
        return std::nullopt;
    const nlohmann::json& window = settings["window"];
    const auto x = wholeIn(window, "x", -kFarthestPlace, kFarthestPlace);
    const auto y = wholeIn(window, "y", -kFarthestPlace, kFarthestPlace);
    const auto width = wholeIn(window, "width", 1, kLargestSize);
    const auto height = wholeIn(window, "height", 1, kLargestSize);
    const auto fullscreen = window.find("fullscreen");
    if (!x || !y || !width || !height || fullscreen == window.end() || !fullscreen->is_boolean())
        return std::nullopt;
    return WindowPlacement{*x, *y, *width, *height, fullscreen->get<bool>()};
}

bool writeWindowPlacement(const std::string& path, const WindowPlacement& placement) {
    const nlohmann::json settings = {{"window",
                                      {{"x", placement.x},
                                       {"y", placement.y},
                                       {"width", placement.width},
                                       {"height", placement.height},
                                       {"fullscreen", placement.fullscreen}}}};
    const std::string text = settings.dump() + "\n";
    // Written beside the file and renamed over it once it is on the disk.
    const std::string fresh = path + ".new";
    const int file = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    const bool written = writeAll(file, text) && ::fsync(file) == 0;
    // The close stands first so that the descriptor is released even after a failed write; the
    // rename runs only when everything before it succeeded.
    if (::close(file) != 0 || !written || std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
