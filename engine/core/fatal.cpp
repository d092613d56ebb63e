/*
 * Raises build faults as exceptions and prints a caught one to standard error, flushed at once.
 */
#include "engine/core/fatal.hpp"

#include <cstdio>

namespace engine {

void fatal(const std::string& message) { throw BuildFault(message); }

void reportFault(const BuildFault& fault) {
    std::fprintf(stderr, "Steel Barrage cannot go on: %s\n", fault.what());
    std::fflush(stderr);
}

}  // namespace engine
