#include "qa/window_session.hpp"

#include <iostream>

#include "engine/core/random.hpp"
#include "engine/platform/engine.hpp"
#include "engine/platform/pref_path.hpp"
#include "engine/platform/sdl/sdl_main_loop.hpp"
#include "engine/platform/sdl/sdl_platform.hpp"
#include "qa/game_run.hpp"

namespace qa {

int runWindowSession(const Options& options, std::uint64_t seed) {
    // The engine lets nobody watch the desktop's pointer events, so a played session cannot be written down;
    // a record that would not replay is worse than none.
    if (options.record) {
        std::cerr << "steelbarrage: --record needs --script: the pointer events of a played window cannot be "
                     "recorded yet\n";
        return 2;
    }
    engine::random().reseed(seed);
    GameRun::Settings settings;
    settings.headless = false;
    settings.windowWidth = options.windowWidth;
    settings.windowHeight = options.windowHeight;
    settings.storePath = options.store.value_or(engine::defaultStorePath());
    GameRun run(settings);
    engine::runMainLoop(*run.window(), run.engine());
    return 0;
}

}  // namespace qa
