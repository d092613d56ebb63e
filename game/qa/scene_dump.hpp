#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

class Main;

namespace qa {

// `dump scene`: {"frame", "time", "root"}, the attached tree from the engine's root in drawing order.
nlohmann::ordered_json dumpScene(engine::Engine& engine, const Main& main);

}  // namespace qa
