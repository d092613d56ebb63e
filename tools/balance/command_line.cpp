/*
 * Parses the program's arguments into Options and holds its help text. Parsing goes in two passes:
 * the loop checks each option and its value but only collects the strategy arguments, which are
 * resolved after it, once it is known that help was not asked for. The result holds either options
 * or an error message, and the first problem found ends the parse.
 */
#include "command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace balance {

std::string usage() {
    std::string names;
    // The names come from the shipped list itself, so the help text follows when that list
    // changes.
    for (const Strategy& s : shippedStrategies()) names += (names.empty() ? "" : ", ") + s.name;
    return "usage: steelbarrage-balance [--hours H] [--seed N] [--strategy NAME|FILE|KEY=VALUE,...]... "
           "[--away H] [--out DIR] "
           "[--help]\n"
           "Plays the real game headless for H hours of game time (default 1) by each strategy, in parallel, "
           "and\n"
           "writes a CSV per strategy, summary.md, summary.csv and PNG plots into DIR (default "
           "balance-results).\n"
           "  --hours H      game hours to play, a decimal number above 0\n"
           "  --seed N       the random seed, a whole number (default 1)\n"
           "  --strategy S   a shipped strategy (" +
           names +
           "), a strategy file, or the same keys inline,\n"
           "                 e.g. name=quick,taps=4,upgrade=balanced; repeatable; default: every shipped "
           "one\n"
           "  --away H       then H hours away, played by the game itself as a return plays them\n"
           "  --out DIR      the output folder, made if missing\n"
           "Strategy keys: name, taps (a second, 0-60), upgrade (none, cheapest, balanced, damage-first,\n"
           "crit-first, health-first, damage-only, crit-only, health-only), tanks, skills, promote (yes or "
           "no),\n"
           "points (balanced, damage, crit, health, or three numbers: damage crit health, adding up to "
           "10).\n";
}

ParsedOptions parseCommandLine(int argc, const char* const* argv) {
    Options options;
    std::vector<std::string> strategyArguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            // Help does not end the loop, so a bad option after it is still reported. It does come
            // before strategies are resolved: an unknown strategy name together with --help still
            // gives help.
            options.help = true;
            continue;
        }
        // Checked before the value is looked for, so an unknown option at the end of the line is
        // called unknown rather than short of a value.
        if (option != "--hours" && option != "--seed" && option != "--strategy" && option != "--out" &&
            option != "--away") {
            return {std::nullopt, "unknown option '" + std::string(option) + "'"};
        }
        if (i + 1 >= argc) return {std::nullopt, std::string(option) + " needs a value"};
        // Whatever follows is taken as the value, even if it looks like an option: "--out --help"
        // names a folder called --help.
        const std::string_view value = argv[++i];
        const char* end = value.data() + value.size();
        if (option == "--hours" || option == "--away") {
            double hours = 0;
            const auto result = std::from_chars(value.data(), end, hours);
            // The whole text must be used up: "2h" parses as 2 but stops at the h and is refused.
            // from_chars also accepts "inf" and "nan", hence the finite check.
            if (result.ec != std::errc() || result.ptr != end || !std::isfinite(hours) || hours <= 0) {
                return {std::nullopt, std::string(option) + " must be a number of hours above 0, got '" +
                                          std::string(value) + "'"};
            }
            (option == "--hours" ? options.hours : options.awayHours) = hours;
        } else if (option == "--seed") {
            // An unsigned target takes no minus sign, so "-1" fails, and a number above 2^64-1
            // reports a range error instead of wrapping round.
            const auto result = std::from_chars(value.data(), end, options.seed);
            if (result.ec != std::errc() || result.ptr != end) {
                return {std::nullopt,
                        "--seed must be a whole number from 0 to 2^64-1, got '" + std::string(value) + "'"};
            }
        } else if (option == "--strategy") {
            strategyArguments.emplace_back(value);
        } else {
            if (value.empty()) return {std::nullopt, "--out needs a folder"};
            // A repeated option overwrites the earlier value; only --strategy adds up.
            options.out = value;
        }
    }
    if (options.help) return {std::move(options), {}};
    for (const std::string& argument : strategyArguments) {
        ParsedStrategy parsed = resolveStrategy(argument);
        if (!parsed.strategy) return {std::nullopt, parsed.error};
        options.strategies.push_back(std::move(*parsed.strategy));
    }
    if (options.strategies.empty()) options.strategies = shippedStrategies();
    // Each strategy writes NAME.csv.
    for (std::size_t i = 0; i < options.strategies.size(); ++i) {
        // Each name is compared only with those before it, so a strategy never matches itself. For
        // a, b, a the clash is found at i = 2. The shipped defaults go through the same check.
        const std::string& name = options.strategies[i].name;
        if (std::count_if(options.strategies.begin(), options.strategies.begin() + static_cast<std::ptrdiff_t>(i),
                          [&](const Strategy& s) { return s.name == name; })) {
            return {std::nullopt, "two strategies are named '" + name + "'; each needs a name of its own"};
        }
    }
    return {std::move(options), {}};
}

}  // namespace balance
