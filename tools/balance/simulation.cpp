/*
 * Drives a real game from start-up to a fight and plays it frame by frame, giving back what was
 * recorded. Start-up is a chain of waits and taps, each wait running frames until a condition
 * holds or throwing once its limit is spent. After that the player acts, the engine advances one
 * frame and the recorder looks at the result, over and over until the asked length is reached.
 */
#include "simulation.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

#include "desktop/desktop_backends.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "player.hpp"
#include "qa/game_run.hpp"
#include "qa/named_elements.hpp"
#include "qa/run_view.hpp"
#include "recorder.hpp"
#include "screens/game_screen.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"

namespace balance {
namespace {

constexpr double kFrame = 1.0 / 60;
// Start-up gives up after this much frame time.
constexpr double kStartUpLimit = 600;
// How long the title's buttons take to pop in.
constexpr double kTitlePopIn = 2;

bool topScreenIs(const Main& main, std::string_view name) {
    const Screen* screen = qa::topScreen(main);
    return screen && screen->typeName() == name;
}

template <class Reached>
void runUntil(engine::Engine& engine, std::string_view what, Reached reached) {
    // The condition is tested before each frame, so one that already holds costs no game time.
    // Each wait has its own limit, about 36,000 frames of 1/60 second.
    for (double waited = 0; !reached(); waited += kFrame) {
        if (waited >= kStartUpLimit) throw std::runtime_error("start-up: " + std::string(what) + " not reached");
        engine.frame(kFrame);
    }
}

// The loading screen's play button, or the title's.
void tapPlay(const Main& main) {
    const std::string error = qa::tapElement(main, "play");
    if (!error.empty()) throw std::runtime_error("start-up: " + error);
}

// A new game with the tutorial done, from the loading screen to the battle's first frame, by the presses a
// player makes.
void enterBattle(Main& main) {
    engine::Engine& engine = main.engine();
    runUntil(engine, "the game pack", [&] { return main.session && main.session->hasPack(); });
    // Needs the session that the wait above guarantees, and has to come before the first tap so
    // that the game starts with the tutorial done.
    main.session->model.harnessRecord().isTutorComplete = true;
    tapPlay(main);
    runUntil(engine, "the title screen", [&] { return topScreenIs(main, "MenuScreen"); });
    // About 120 frames; a tap right after the screen appears could come before its buttons are in
    // place.
    const double popped = engine.time() + kTitlePopIn;
    runUntil(engine, "the title's buttons", [&] { return engine.time() >= popped; });
    tapPlay(main);
    runUntil(engine, "the battle", [&] {
        const GameScreen* battle = qa::topBattle(main);
        return battle && battle->mainPanel && !main.session->director.isTransitioning();
    });
}

}  // namespace

RunRecord simulate(const Strategy& strategy, double seconds, std::uint64_t seed, const ProgressReport& progress) {
    qa::Options options;
    options.headless = true;
    options.store = ":memory:";
    qa::GameRun run(desktop::backendsFor(options), seed, true);
    engine::Engine& engine = run.engine();
    enterBattle(run.main());

    RunRecord record;
    record.strategy = strategy.name;
    // The recorder keeps references to both the game and the record, so it is declared after them
    // and destroyed first.
    Recorder recorder(run.main(), record);
    Player player(run.main(), strategy, record.faults);
    const double start = engine.time();
    double time = 0;
    int reportedMinute = 0;
    // Records the state at time 0, before the player has done anything.
    recorder.observe(time);
    while (time < seconds) {
        player.act(time);
        engine.frame(kFrame);
        // Measured from the battle's first frame, so start-up does not count; the last frame may
        // end slightly past the asked length.
        time = engine.time() - start;
        recorder.observe(time);
        // The row count serves as the minute clock: a report goes out only after a frame that
        // finds more rows than the last report did.
        if (progress && record.rows.size() > static_cast<std::size_t>(reportedMinute)) {
            reportedMinute = static_cast<int>(record.rows.size());
            progress(time, record.visits.back().mission, record.visits.back().area);
        }
    }
    if (progress) progress(time, record.visits.back().mission, record.visits.back().area);
    return record;
}

}  // namespace balance
