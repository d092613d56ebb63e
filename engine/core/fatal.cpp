/*
 * Ends the process with a message and exit code 1, after giving one process-wide handler the
 * chance to leave by throwing instead.
 */
#include "engine/core/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
FatalHandler handler = nullptr;
}

void fatal(const std::string& message) {
    if (handler) handler(message);
    std::fprintf(stderr, "Steel Barrage cannot go on: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(1);
}

FatalHandler setFatalHandler(FatalHandler next) {
    FatalHandler previous = handler;
    handler = next;
    return previous;
}

}  // namespace engine
