#pragma once

#include <string>

namespace engine {

// The saved game's file in the user's data folder, or ":memory:" when the platform offers no such folder.
std::string defaultStorePath();

}  // namespace engine
