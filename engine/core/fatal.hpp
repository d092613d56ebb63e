#pragma once

#include <string>

namespace engine {

// A fault of the build (a missing asset, a pack that does not load): one clear message and a non-zero exit,
// never a crash or a silent black screen. Tests install a handler that throws instead.
[[noreturn]] void fatal(const std::string& message);

using FatalHandler = void (*)(const std::string& message);
// Returns the previous handler; null restores the default (print to standard error, exit 1). A handler
// must not return: if it does, the default runs.
FatalHandler setFatalHandler(FatalHandler handler);

}  // namespace engine
