// The browser entry. The page turns its query (?script, ?seed, ?store, ?window, ?art) into a command line; with a
// script the harness plays it once both packs are fetched, as `--script` does on the desktop, else the game
// runs on the real clock.
#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/fatal.hpp"
#include "engine/platform/web/web_files.hpp"
#include "engine/platform/web/web_main_loop.hpp"
#include "engine/platform/web/web_page.hpp"
#include "engine/platform/web/web_platform.hpp"
#include "engine/runtime/engine.hpp"
#include "qa/command_line.hpp"
#include "qa/game_run.hpp"
#include "qa/script_runner.hpp"
#include "qa/stage_space.hpp"
#include "qa/state_dump.hpp"
#include "shell/art_set.hpp"
#include "shell/away_play.hpp"
#include "shell/main_app.hpp"
#include "shell/session.hpp"
#include "web/web_backend.hpp"

namespace {

std::unique_ptr<qa::Options> options;
// The page's files, fetched once for every run of the page.
engine::WebFiles pageFiles;
std::unique_ptr<qa::GameRun> played;
std::unique_ptr<qa::ScriptRunner> scripted;
// The stage's top edge last told to the page.
double reportedStageTop = -1;
double reportedAway = -1;

std::uint64_t seedOrClock() {
    return options->seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// Tells the page which screen shows and whether the game pack is in, after each frame on the real clock, and
// where the letterbox puts the stage when that changed.
void reportScreen(const Main& main) {
    const nlohmann::ordered_json screen = qa::screenName(main);
    engine::web_page::reportScreen(screen.is_string() ? screen.get<std::string>() : "",
                                   main.session && main.session->hasPack());
    const double top = qa::windowFromStage(main).ty;
    if (top != reportedStageTop) engine::web_page::reportStageTop(top);
    reportedStageTop = top;
    const AwayPlay* away = main.awayPlay;
    const double awaySeconds = away && away->window() ? away->last()->seconds : -1;
    if (awaySeconds != reportedAway) engine::web_page::reportAway(awaySeconds);
    reportedAway = awaySeconds;
}

void playOn(qa::GameRun& run) {
    auto& backend = static_cast<web::WebBackend&>(run.backend());
    run.engine().setDrawsFrames(true);
    engine::runWebMainLoop(backend.page(), run.engine(), [&main = run.main()] { reportScreen(main); });
}

qa::RunBackendFactory backends() {
    return [] { return std::make_unique<web::WebBackend>(*options, pageFiles); };
}

void runScript() {
    std::istringstream script(engine::web_page::scriptText());
    scripted = std::make_unique<qa::ScriptRunner>(*options, seedOrClock(), std::cout, backends());
    const int code = scripted->run(script, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    engine::web_page::setExitCode(code);
    qa::GameRun* left = scripted->currentRun();
    if (!left) return;
    // The page shows where the script left the game.
    left->engine().draw();
    if (code == 0 && engine::web_page::playsOnAfterScript()) playOn(*left);
}

void play() {
    played = std::make_unique<qa::GameRun>(backends(), seedOrClock(), false);
    playOn(*played);
}

// Fetches both packs of the run's art set before a script's first line, so that its loading runs frame by frame
// as on the desktop. The set is settled here, from the canvas the run will start on.
void fetchThenRunScript() {
    if (options->art == 0) {
        const engine::WebPlatform::CanvasSize canvas = engine::WebPlatform::canvasSize();
        options->art = art_set::choose(canvas.width, canvas.height, canvas.pixelsPerPoint);
    }
    const std::string root = art_set::root("assets", options->art);
    pageFiles.fetchFolder(root + "/bootstrap", nullptr, nullptr, [root](bool bootstrap) {
        if (!bootstrap) return engine::fatal("cannot fetch the pack 'bootstrap'");
        pageFiles.fetchFolder(root + "/game", nullptr, nullptr, [](bool game) {
            if (!game) return engine::fatal("cannot fetch the pack 'game'");
            // A fault that escapes the script reaches the page as a message, as on the desktop.
            try {
                runScript();
            } catch (const std::exception& error) {
                engine::fatal(error.what());
            }
        });
    });
}

}  // namespace

int main(int argc, char** argv) {
    const qa::ParsedOptions parsed = qa::parseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "steelbarrage: " << parsed.error << std::endl;
        engine::web_page::setExitCode(2);
        return 2;
    }
    options = std::make_unique<qa::Options>(*parsed.options);
    if (!engine::WebPlatform::openCanvas()) {
        engine::web_page::showFailure("This browser cannot show the game: it offers no WebGL 2.");
        engine::web_page::setExitCode(1);
        return 1;
    }
    engine::web_page::guarded([] { options->script ? fetchThenRunScript() : play(); });
    return 0;
}
