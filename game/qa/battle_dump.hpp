#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qa {

// The `battle` part of `dump state`: null while no battle screen is shown.
nlohmann::ordered_json dumpBattle();

}  // namespace qa
