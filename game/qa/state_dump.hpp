#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/display/draw_stats.hpp"

namespace engine {
class Engine;
}
class Main;

namespace qa {

class TutorialEventCounter;

// `dump state`: the run's counters, the screen, sound, the game state record, the battle and what the harness
// counts. `sounds` is the list of sounds started since the previous dump; `render` the last frame drawn.
nlohmann::ordered_json dumpState(engine::Engine& engine, const Main& main, const TutorialEventCounter& events,
                                 nlohmann::ordered_json sounds, const engine::DrawStats& render);
// The class name of the newest scene's screen component, or null before the first screen.
nlohmann::ordered_json screenName(const Main& main);

}  // namespace qa
