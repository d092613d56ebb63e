#include "desktop/window_session.hpp"

#include <iostream>
#include <optional>

#include "desktop/desktop_backends.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/platform/pref_path.hpp"
#include "engine/platform/sdl/sdl_main_loop.hpp"
#include "engine/platform/sdl/window_placement.hpp"
#include "engine/runtime/engine.hpp"
#include "qa/game_run.hpp"
#include "qa/session_recorder.hpp"
#include "qa/stage_space.hpp"

namespace qa {
namespace {

// Writes a played window down as it happens: each frame's raw time and each event between frames, pointer
// positions as the stage points that map back to the same window pixels.
class PlayRecorder final : public engine::EngineObserver {
public:
    PlayRecorder(SessionRecorder& out, const Main& main) : out_(out), main_(main) {}

    void frameRan(double dt) override { out_.frame(dt); }
    void pointerEvent(Pointer kind, double x, double y, bool) override {
        const engine::Point stage = windowToStage(main_, {x, y});
        const auto action = kind == Pointer::Down ? PointerCommand::Action::down
                            : kind == Pointer::Up ? PointerCommand::Action::up
                                                  : PointerCommand::Action::move;
        out_.command(PointerCommand{action, stage.x, stage.y});
    }
    void windowResized(int width, int height) override { out_.command(WindowCommand{width, height}); }
    void activeChanged(bool active) override { out_.command(FocusCommand{active}); }
    void quitting() override { out_.command(QuitCommand{}); }

private:
    SessionRecorder& out_;
    const Main& main_;
};

}  // namespace

int runWindowSession(const Options& options, std::uint64_t seed) {
    std::optional<SessionRecorder> recorder;
    if (options.record) {
        recorder.emplace();
        if (!recorder->open(*options.record, seed, options.windowWidth, options.windowHeight)) {
            std::cerr << "steelbarrage: --record: cannot write '" << *options.record << "'\n";
            return 2;
        }
    }
    const std::optional<std::string> settingsPath =
        desktop::settingsPathBeside(options.store.value_or(engine::defaultStorePath()));
    std::optional<engine::WindowPlacement> remembered;
    if (settingsPath) remembered = engine::readWindowPlacement(*settingsPath);
    if (remembered && options.windowGiven) {
        remembered->width = options.windowWidth;
        remembered->height = options.windowHeight;
    }
    desktop::WindowBackend* window = nullptr;
    GameRun run(
        [&]() -> std::unique_ptr<RunBackend> {
            auto backend = std::make_unique<desktop::WindowBackend>(options, remembered);
            window = backend.get();
            return backend;
        },
        // A recorded session must load its packs frame by frame as its replay will.
        seed, recorder.has_value());
    std::optional<PlayRecorder> watcher;
    if (recorder) {
        watcher.emplace(*recorder, run.main());
        run.engine().setObserver(&*watcher);
    }
    engine::runMainLoop(window->window(), run.engine());
    run.engine().setObserver(nullptr);
    // The game reports nothing: a window that cannot be remembered opens at its default next time.
    if (settingsPath) engine::writeWindowPlacement(*settingsPath, window->window().placement());
    if (recorder && !recorder->flush()) {
        std::cerr << "steelbarrage: --record: cannot write '" << *options.record << "'\n";
        return 2;
    }
    return 0;
}

}  // namespace qa
