/*
 * Stores a window's place and size in a JSON settings file and fits a remembered placement to the
 * screens at hand. Reading yields a placement only when each of its five entries has the right
 * type and the numbers are in range; fitting is a separate step that works on plain values and
 * touches no file.
 */
#include "engine/platform/sdl/window_placement.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/storage/settings_file.hpp"

namespace engine {
namespace {

// No window is larger, and no desktop reaches further; anything beyond is a damaged file.
constexpr long kLargestSize = 1 << 15;
// With places up to 1048576 and sizes up to 32768, sums of the two stay far inside 32 bits.
constexpr long kFarthestPlace = 1 << 20;
bool contains(const ScreenArea& screen, long x, long y) {
    // The far edges are exclusive: a screen 1920 wide at 0 ends at 1919, and 1920 belongs to its
    // right-hand neighbour.
    return x >= screen.x && x < static_cast<long>(screen.x) + screen.width && y >= screen.y &&
           y < static_cast<long>(screen.y) + screen.height;
}

std::optional<int> wholeIn(const nlohmann::json& object, const char* key, long lowest, long highest) {
    const auto found = object.find(key);
    // A number written with a fraction, even 12.0, is refused. The range is checked before the
    // value is narrowed to int.
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    const auto value = found->get<long long>();
    if (value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

WindowPlacement fitToScreens(WindowPlacement remembered, std::span<const ScreenArea> screens) {
    if (screens.empty()) return remembered;
    const long middleX = remembered.x + remembered.width / 2L;
    const long middleY = remembered.y + remembered.height / 2L;
    const auto home = std::find_if(screens.begin(), screens.end(),
                                   [&](const ScreenArea& screen) { return contains(screen, middleX, middleY); });
    const ScreenArea& screen = home != screens.end() ? *home : screens.front();
    // The size is cut before the place, as the limits below depend on it; a window wider than its
    // screen would turn them round, which std::clamp does not allow.
    remembered.width = std::clamp(remembered.width, 1, std::max(screen.width, 1));
    remembered.height = std::clamp(remembered.height, 1, std::max(screen.height, 1));
    if (home == screens.end()) {
        remembered.x = screen.x + (screen.width - remembered.width) / 2;
        remembered.y = screen.y + (screen.height - remembered.height) / 2;
    }
    // On a screen 1920 wide at 0, a window 800 wide remembered at 1500 moves to 1120.
    remembered.x = std::clamp(remembered.x, screen.x, screen.x + screen.width - remembered.width);
    remembered.y = std::clamp(remembered.y, screen.y, screen.y + screen.height - remembered.height);
    return remembered;
}

std::optional<WindowPlacement> readWindowPlacement(const std::string& path) {
    const nlohmann::json settings = readSettingsFile(path);
    // The key is tested first because indexing a constant JSON object with a missing key is
    // undefined.
    if (!settings.contains("window") || !settings["window"].is_object()) return std::nullopt;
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
    // The player's other settings in the same file are kept.
    return writeSettingsEntries(path, {{"window",
                                        {{"x", placement.x},
                                         {"y", placement.y},
                                         {"width", placement.width},
                                         {"height", placement.height},
                                         {"fullscreen", placement.fullscreen}}}});
}

}  // namespace engine
