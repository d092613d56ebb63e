#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "strategy.hpp"

namespace balance {

struct Options {
    double hours = 1;
    // Hours away after the played ones; 0 for none.
    double awayHours = 0;
    std::uint64_t seed = 1;
    // Every shipped strategy when none is named.
    std::vector<Strategy> strategies;
    std::string out = "balance-results";
    bool help = false;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseCommandLine(int argc, const char* const* argv);
std::string usage();

}  // namespace balance
