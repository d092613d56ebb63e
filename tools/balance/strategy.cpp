/*
 * Turns text into a Strategy and back, and holds the strategies that ship. resolveStrategy decides
 * what an argument means and hands inline settings or a file's contents to parseStrategy, which
 * cuts them into lines and passes the keys and values to applyKey. Errors come back as text in
 * place of a strategy, and the first one ends the parse. formatStrategy writes the keys that
 * applyKey reads, so a new setting has to be added to both.
 */
#include "strategy.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include "qa/script_command.hpp"

namespace balance {
namespace {

// One tap a frame at the simulator's 60 frames a second.
constexpr double kMostTaps = 60;
// The entries of kSplits must add up to this, as parsePoints returns them unchecked, and the
// message in applyKey spells the number out.
constexpr int kPromotionPoints = 10;

// Pairs a policy with its spelling. applyKey searches by name and policyName by policy, so one
// table serves both directions.
struct PolicyName {
    UpgradePolicy policy;
    std::string_view name;
};
constexpr PolicyName kPolicies[] = {
    {UpgradePolicy::none, "none"},
    {UpgradePolicy::cheapest, "cheapest"},
    {UpgradePolicy::balanced, "balanced"},
    {UpgradePolicy::damageFirst, "damage-first"},
    {UpgradePolicy::critFirst, "crit-first"},
    {UpgradePolicy::healthFirst, "health-first"},
    {UpgradePolicy::damageOnly, "damage-only"},
    {UpgradePolicy::critOnly, "crit-only"},
    {UpgradePolicy::healthOnly, "health-only"},
};

// Named splits of the promotion's ten points over damage, crit and health.
struct PointSplit {
    std::string_view name;
    std::array<int, 3> points;
};
constexpr PointSplit kSplits[] = {
    {"balanced", {4, 3, 3}}, {"damage", {10, 0, 0}}, {"crit", {0, 10, 0}}, {"health", {0, 0, 10}}};

std::string_view trim(std::string_view text) {
    // '\r' is in the set so that files with Windows line ends parse. For ' a b ' start is 1 and
    // the last kept index is 3, which gives 3 + 1 - 1 = 3 characters.
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r") + 1 - start);
}

// nullopt means neither word, which lets the caller tell a wrong value from a no. Case matters:
// 'Yes' is refused.
std::optional<bool> parseFlag(std::string_view value) {
    if (value == "yes" || value == "true") return true;
    if (value == "no" || value == "false") return false;
    return std::nullopt;
}

std::optional<std::array<int, 3>> parsePoints(std::string_view value) {
    for (const PointSplit& split : kSplits)
        if (value == split.name) return split.points;
    std::array<int, 3> points{};
    std::istringstream words{std::string(value)};
    std::string word;
    for (int& count : points) {
        if (!(words >> word)) return std::nullopt;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
        // from_chars stops at the first character it cannot use, so the end check refuses '4.5'
        // and '4x'. Negative counts need their own test, as '12 -2 0' would still add up to 10.
        if (error != std::errc() || end != word.data() + word.size() || count < 0) return std::nullopt;
    }
    // A fourth word is an error even if the first three add up.
    if (words >> word) return std::nullopt;
    if (std::accumulate(points.begin(), points.end(), 0) != kPromotionPoints) return std::nullopt;
    return points;
}

// A name ends up as a file name in the output folder, so it may not hold a path.
bool isSafeName(std::string_view name) {
    // Plain ASCII ranges do not depend on the locale, and with '.' and '/' left out neither '..'
    // nor a folder gets through.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Sets one key; the complaint, or empty.
std::string applyKey(Strategy& strategy, std::string_view key, std::string_view value) {
    // A value is checked before it is stored, so a refused one leaves the strategy as it was. A
    // key given twice takes the later value.
    if (key == "name") {
        if (!isSafeName(value))
            return "name must be letters, digits, '-' or '_', got '" + std::string(value) + "'";
        strategy.name = value;
    } else if (key == "taps") {
        double taps = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), taps);
        // from_chars also reads 'nan' and 'inf'. NaN is neither below 0 nor above 60, so the range
        // tests alone would let it in; isfinite stops it.
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(taps) || taps < 0 ||
            taps > kMostTaps) {
            return "taps must be a number from 0 to 60 (taps a second), got '" + std::string(value) + "'";
        }
        strategy.taps = taps;
    } else if (key == "upgrade") {
        const auto* found = std::find_if(std::begin(kPolicies), std::end(kPolicies),
                                         [&](const PolicyName& p) { return p.name == value; });
        if (found == std::end(kPolicies)) {
            // This list is written by hand and must follow kPolicies.
            return "upgrade must be none, cheapest, balanced, damage-first, crit-first, health-first, "
                   "damage-only, "
                   "crit-only or health-only, got '" +
                   std::string(value) + "'";
        }
        strategy.upgrade = found->policy;
    } else if (key == "tanks" || key == "skills" || key == "promote") {
        // The chained conditional below yields the member itself, not a copy, so the assignment
        // lands in the flag the key names.
        const auto flag = parseFlag(value);
        if (!flag) return std::string(key) + " must be yes or no, got '" + std::string(value) + "'";
        (key == "tanks" ? strategy.tanks : key == "skills" ? strategy.skills : strategy.promote) = *flag;
    } else if (key == "points") {
        const auto points = parsePoints(value);
        if (!points) {
            return "points must be balanced, damage, crit, health or three whole numbers (damage crit "
                   "health) "
                   "that add up to 10, got '" +
                   std::string(value) + "'";
        }
        strategy.points = *points;
    } else {
        return "unknown key '" + std::string(key) + "' (name, taps, upgrade, tanks, skills, promote, points)";
    }
    return {};
}

std::string formatPoints(const std::array<int, 3>& points) {
    return std::to_string(points[0]) + " " + std::to_string(points[1]) + " " + std::to_string(points[2]);
}

}  // namespace

std::string_view statName(Stat stat) {
    switch (stat) {
        case Stat::damage:
            return "damage";
        case Stat::crit:
            return "crit";
        case Stat::health:
            return "health";
    }
    return {};
}

std::string_view policyName(UpgradePolicy policy) {
    for (const PolicyName& p : kPolicies)
        if (p.policy == policy) return p.name;
    // An empty name means the policy has no entry in kPolicies.
    return {};
}

const std::vector<Strategy>& shippedStrategies() {
    // Built on the first call and kept until the program ends, so the pointers from findShipped
    // stay valid. The values are positional and follow the order of Strategy's members, so a
    // member added in the middle shifts them.
    static const std::vector<Strategy> shipped = {
        {"idle", 0, UpgradePolicy::cheapest, true, true, true, {4, 3, 3}},
        {"casual", 2, UpgradePolicy::cheapest, true, true, true, {4, 3, 3}},
        {"fast", 8, UpgradePolicy::cheapest, true, true, true, {4, 3, 3}},
        {"hoarder", 2, UpgradePolicy::damageOnly, true, true, true, {10, 0, 0}},
    };
    return shipped;
}

const Strategy* findShipped(std::string_view name) {
    for (const Strategy& strategy : shippedStrategies())
        if (strategy.name == name) return &strategy;
    return nullptr;
}

ParsedStrategy parseStrategy(std::string_view text, std::string_view origin, std::string_view fallbackName) {
    Strategy strategy;
    strategy.name = fallbackName;
    int lineNumber = 0;
    std::size_t at = 0;
    // With <=, the text after the last newline gets its own pass, even when empty. For 'a=b' end
    // is 3 and at becomes 4, which ends the loop.
    while (at <= text.size()) {
        // find gives npos when no newline is left; that is larger than any size, so min picks the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before blank lines are skipped, so messages give the line as an editor shows it.
        ++lineNumber;
        // The comment is cut off before the value is read, so a value cannot contain '#'.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::string where = std::string(origin) + ":" + std::to_string(lineNumber) + ": ";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return {std::nullopt, where + "expected 'key = value', got '" + std::string(line) + "'"};
        const std::string error = applyKey(strategy, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
        if (!error.empty()) return {std::nullopt, where + error};
    }
    // The fallback name has not passed through applyKey, so it is checked here: a file called 'my
    // plan.txt' must set a name of its own.
    if (!isSafeName(strategy.name)) {
        return {std::nullopt,
                std::string(origin) + ": give the strategy a name of letters, digits, '-' or '_' (name = ...)"};
    }
    return {std::move(strategy), {}};
}

ParsedStrategy resolveStrategy(std::string_view argument) {
    // A shipped name wins over a file of the same name.
    if (const Strategy* shipped = findShipped(argument)) return {*shipped, {}};
    // An '=' anywhere makes the argument inline settings, even in a path. 'taps=3,points=4 3 3'
    // becomes two lines, so points are separated by spaces, and the line number in a message is
    // the entry's position.
    if (argument.find('=') != std::string_view::npos) {
        std::string lines(argument);
        std::replace(lines.begin(), lines.end(), ',', '\n');
        return parseStrategy(lines, "--strategy '" + std::string(argument) + "'", "custom");
    }
    const std::filesystem::path path{std::string(argument)};
    std::ifstream file(path);
    if (!file) {
        std::string names;
        for (const Strategy& strategy : shippedStrategies()) names += (names.empty() ? "" : ", ") + strategy.name;
        return {std::nullopt, "unknown strategy '" + std::string(argument) + "': not one of " + names +
                                  ", not key=value,..., and no such file"};
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The file's stem is the name unless the text sets one: 'plans/slow.txt' gives 'slow'.
    return parseStrategy(text.str(), path.string(), path.stem().string());
}

std::string formatStrategy(const Strategy& strategy) {
    // Points go out as numbers even when a split's name was read: 'damage' comes back as '10 0 0'.
    return "name = " + strategy.name + "\ntaps = " + qa::formatNumber(strategy.taps) +
           "\nupgrade = " + std::string(policyName(strategy.upgrade)) +
           "\ntanks = " + (strategy.tanks ? "yes" : "no") + "\nskills = " + (strategy.skills ? "yes" : "no") +
           "\npromote = " + (strategy.promote ? "yes" : "no") + "\npoints = " + formatPoints(strategy.points) +
           "\n";
}

}  // namespace balance
