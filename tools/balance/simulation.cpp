#include "simulation.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

#include "desktop/desktop_backends.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "player.hpp"
#include "qa/game_run.hpp"
#include "qa/named_elements.hpp"
#include "recorder.hpp"
#include "screens/game_screen.hpp"
#include "shell/g.hpp"
#include "shell/screen.hpp"

namespace balance {
namespace {

constexpr double kFrame = 1.0 / 60;
// Start-up gives up after this much frame time.
constexpr double kStartUpLimit = 600;
// How long the title's buttons take to pop in.
constexpr double kTitlePopIn = 2;

bool topScreenIs(std::string_view name) {
    const engine::Entity* scene = G::director ? G::director->topScene() : nullptr;
    const Screen* screen = scene ? scene->get<Screen>() : nullptr;
    return screen && screen->typeName() == name;
}

template <class Reached>
void runUntil(engine::Engine& engine, std::string_view what, Reached reached) {
    for (double waited = 0; !reached(); waited += kFrame) {
        if (waited >= kStartUpLimit) throw std::runtime_error("start-up: " + std::string(what) + " not reached");
        engine.frame(kFrame);
    }
}

// The loading screen's play button, or the title's.
void tapPlay(engine::Engine& engine) {
    const std::string error = qa::tapElement(engine, "play");
    if (!error.empty()) throw std::runtime_error("start-up: " + error);
}

// A new game with the tutorial done, from the loading screen to the battle's first frame, by the presses a
// player makes.
void enterBattle(engine::Engine& engine) {
    runUntil(engine, "the game pack", [] { return G::pack != nullptr; });
    G::model->harnessRecord().isTutorComplete = true;
    tapPlay(engine);
    runUntil(engine, "the title screen", [] { return topScreenIs("MenuScreen"); });
    const double popped = engine.time() + kTitlePopIn;
    runUntil(engine, "the title's buttons", [&] { return engine.time() >= popped; });
    tapPlay(engine);
    runUntil(engine, "the battle", [] {
        return GameScreen::instance && GameScreen::instance->mainPanel && !G::director->isTransitioning();
    });
}

}  // namespace

RunRecord simulate(const Strategy& strategy, double seconds, std::uint64_t seed, const ProgressReport& progress) {
    engine::AssetLoader::setDeterministic(true);
    engine::random().reseed(seed);
    qa::Options options;
    options.headless = true;
    options.store = ":memory:";
    qa::GameRun run(desktop::backendsFor(options));
    engine::Engine& engine = run.engine();
    enterBattle(engine);

    RunRecord record;
    record.strategy = strategy.name;
    Recorder recorder(record);
    Player player(engine, strategy, record.faults);
    const double start = engine.time();
    double time = 0;
    int reportedMinute = 0;
    recorder.observe(time);
    while (time < seconds) {
        player.act(time);
        engine.frame(kFrame);
        time = engine.time() - start;
        recorder.observe(time);
        if (progress && record.rows.size() > static_cast<std::size_t>(reportedMinute)) {
            reportedMinute = static_cast<int>(record.rows.size());
            progress(time, record.visits.back().mission, record.visits.back().area);
        }
    }
    if (progress) progress(time, record.visits.back().mission, record.visits.back().area);
    return record;
}

}  // namespace balance
