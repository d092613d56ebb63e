#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

namespace qa {

class TutorialEventCounter;

// `dump state`: the run's counters, the screen, sound, the game state record, the battle and what the harness
// counts. `sounds` is the list of sounds started since the previous dump.
nlohmann::ordered_json dumpState(engine::Engine& engine, const TutorialEventCounter& events,
                                 nlohmann::ordered_json sounds);
// The class name of the newest scene's screen component, or null before the first screen.
nlohmann::ordered_json screenName();

}  // namespace qa
