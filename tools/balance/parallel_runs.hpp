#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "run_record.hpp"
#include "strategy.hpp"

namespace balance {

// Runs every strategy in a worker process of its own, as many at once as `jobs`, since the game keeps its
// state in globals; the workers send their progress and their record back through a pipe. A progress line
// goes to `err` while they run. Throws with the worker's message when one fails.
std::vector<RunRecord> runInParallel(const std::vector<Strategy>& strategies, double seconds, std::uint64_t seed,
                                     int jobs, std::ostream& err, bool interactive, double awaySeconds = 0);

}  // namespace balance
