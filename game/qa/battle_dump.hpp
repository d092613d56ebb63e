#pragma once

#include <nlohmann/json_fwd.hpp>

class Main;

namespace qa {

// The `battle` part of `dump state`: null while no battle screen is shown.
nlohmann::ordered_json dumpBattle(const Main& main);

}  // namespace qa
