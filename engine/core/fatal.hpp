#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A fault of the build (a missing asset, a pack that does not load). It is thrown up to the entry point,
// which ends the program with one clear message and a non-zero exit, never a crash or a silent black screen.
class BuildFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws a BuildFault.
[[noreturn]] void fatal(const std::string& message);

// The line an entry point writes to standard error as it ends on a fault.
void reportFault(const BuildFault& fault);

}  // namespace engine
