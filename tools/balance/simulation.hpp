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
// Then, with `awaySeconds` above 0, that time away is played as a return to the game plays it.
RunRecord simulate(const Strategy& strategy, double seconds, std::uint64_t seed, const ProgressReport& progress,
                   double awaySeconds = 0);

}  // namespace balance
