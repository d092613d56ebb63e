#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

// The stats of a tank in the order of the hangar's rows, and of the promotion's point panels.
enum class Stat { damage, crit, health };
inline constexpr std::array kStats = {Stat::damage, Stat::crit, Stat::health};
std::string_view statName(Stat stat);

// Which upgrade a player buys next: the cheapest row, the lowest level, one stat before the others, one stat
// only, or nothing.
enum class UpgradePolicy {
    none,
    cheapest,
    balanced,
    damageFirst,
    critFirst,
    healthFirst,
    damageOnly,
    critOnly,
    healthOnly
};
std::string_view policyName(UpgradePolicy policy);

// How a simulated player plays: what it taps, what it buys, whether it fires its skills and takes promotions.
struct Strategy {
    std::string name;
    // Taps a second on the nearest enemy; 0 for none.
    double taps = 0;
    UpgradePolicy upgrade = UpgradePolicy::cheapest;
    // Buys a locked tank as soon as the money covers it, before any upgrade.
    bool tanks = true;
    // Presses each skill button as soon as it shows ready.
    bool skills = true;
    // Accepts a promotion when the rank button shows, placing `points` (damage, crit, health; 10 in all).
    bool promote = true;
    std::array<int, 3> points{4, 3, 3};
};

// The strategies that ship: an idle player, a casual and a fast tapper, a hoarder who upgrades only damage.
const std::vector<Strategy>& shippedStrategies();
const Strategy* findShipped(std::string_view name);

struct ParsedStrategy {
    std::optional<Strategy> strategy;
    std::string error;
};

// Lines of `key = value`; `#` starts a comment. Keys: name, taps, upgrade, tanks, skills, promote, points.
// Keys left out keep the defaults above; the name defaults to `fallbackName`. `origin` prefixes messages.
ParsedStrategy parseStrategy(std::string_view text, std::string_view origin, std::string_view fallbackName);

// What `--strategy` names: a shipped strategy, `key=value,...` given inline, or a file.
ParsedStrategy resolveStrategy(std::string_view argument);

// The text that parses back to `strategy`.
std::string formatStrategy(const Strategy& strategy);

}  // namespace balance
