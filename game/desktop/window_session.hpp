#pragma once

#include <cstdint>

#include "qa/command_line.hpp"

namespace qa {

// The normal start: the game in a window on the real clock until the window is closed. With --record the
// session is written as a script that replays it.
int runWindowSession(const Options& options, std::uint64_t seed);

}  // namespace qa
