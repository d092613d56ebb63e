#pragma once

#include <cstdint>
#include <functional>

#include "run_record.hpp"
#include "strategy.hpp"

namespace balance {

// Called once a game minute with the game time in seconds, the mission and the area.
using ProgressReport = std::function<void(double seconds, int mission, int area)>;

// Plays the real game headless, silent and seeded, from a new game (the tutorial taken as done) through the
// loading and title screens into the battle, then `seconds` of game time of battle by `strategy`, at 60
// frames a second. The same strategy, length and seed give the same record.
RunRecord simulate(const Strategy& strategy, double seconds, std::uint64_t seed, const ProgressReport& progress);

}  // namespace balance
