/*
 * Plays a script line by line against a game run that the runner owns. run() parses each line and
 * hands it to execute(), which drives the engine with frames, pointer events and panel clicks, or
 * writes JSON to the output. Frames pass through runFrames or finishPlayAhead to timedFrame, which
 * keeps the figures for `dump frames`. A failing command throws ScriptError, which run() turns
 * into a line number, a message and exit code 2. startRun must come before any command, because
 * execute() dereferences the run. The seed, the clock and the frame figures live in the runner, so
 * they carry over a restart.
 */
#include "qa/script_runner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "data/save_code.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/scene/director.hpp"
#include "gui/main_panel.hpp"
#include "model/game_model.hpp"
#include "qa/game_data_fields.hpp"
#include "qa/mix_meter.hpp"
#include "qa/named_elements.hpp"
#include "qa/run_view.hpp"
#include "qa/scene_dump.hpp"
#include "qa/stage_space.hpp"
#include "qa/state_dump.hpp"
#include "qa/wav_writer.hpp"
#include "screens/game_screen.hpp"
#include "shell/away_play.hpp"
#include "shell/load_save_code.hpp"
#include "shell/main_app.hpp"
#include "shell/screen.hpp"
#include "shell/session.hpp"

namespace qa {
namespace {

// The engine's cap on one frame's time.
constexpr double kLongestFrame = 1;

// run() catches this type alone, so only failures thrown as ScriptError are reported with a line
// number.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void writeJson(std::ostream& out, const nlohmann::ordered_json& json) {
    // An indent of -1 keeps each dump on one line, and invalid UTF-8 is replaced where the default
    // handler would throw.
    out << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
}

// The main panel of the newest scene's battle screen, which is there from the battle's first frame.
MainPanel& startedBattle(const Main& main, const std::string& command) {
    const GameScreen* battle = topBattle(main);
    if (!battle) throw ScriptError(command + ": no battle screen");
    if (!battle->mainPanel) throw ScriptError(command + ": the battle has not started (run a frame)");
    return *battle->mainPanel;
}

// A level in decibels, or null for silence (JSON has no infinity).
nlohmann::ordered_json level(double decibels) {
    // NaN becomes null too, since isfinite rejects it along with the infinities.
    if (!std::isfinite(decibels)) return nullptr;
    return decibels;
}

// False while no screen is up, so `until` goes on running frames instead of failing.
bool screenIs(const Main& main, const std::string& name) {
    const Screen* screen = topScreen(main);
    return screen && name == screen->typeName();
}

}  // namespace

// No run exists until run() starts one. `out` is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(const Options& options, std::uint64_t seed, std::ostream& out,
                           RunBackendFactory makeBackend)
    : options_(options), seed_(seed), out_(out), makeBackend_(std::move(makeBackend)) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::run(std::istream& script, std::ostream& err) {
    // Opened before the game starts, so an unwritable path fails before any frame has run.
    if (options_.record) {
        recorder_.emplace();
        if (!recorder_->open(*options_.record, seed_, options_.windowWidth, options_.windowHeight)) {
            err << "steelbarrage: --record: cannot write '" << *options_.record << "'\n";
            return 2;
        }
    }
    // Blank and comment lines count too. A failure after the loop carries the number of the last
    // line read: if a 12-line script cannot write its mix, the message starts with 12.
    int lineNumber = 0;
    try {
        startRun();
        std::string line;
        while (!hasQuit_ && std::getline(script, line)) {
            ++lineNumber;
            ParsedLine parsed = parseScriptLine(line);
            if (!parsed.error.empty()) throw ScriptError(parsed.error);
            if (parsed.command) execute(*parsed.command);
        }
        // `quit` leaves run_ in place, so the mix of a run that was quit is still there to write.
        if (!writeMix()) throw ScriptError("--mix: cannot write '" + *options_.mix + "'");
        if (recorder_ && !recorder_->flush())
            throw ScriptError("--record: cannot write '" + *options_.record + "'");
    } catch (const ScriptError& error) {
        // The recording and the mix up to the failing line are kept. Their results are ignored, as
        // an error is already being reported.
        if (recorder_) recorder_->flush();
        writeMix();
        err << lineNumber << ": " << error.what() << '\n';
        return 2;
    }
    return 0;
}

void ScriptRunner::startRun() {
    // The counter was made on the old run's events, so it must go before the assignment below
    // destroys that run.
    events_.reset();
    run_ = std::make_unique<GameRun>(makeBackend_, seed_, true);
    events_.emplace(run_->main().events);
    // The clock is read through `this` at each call, so `clock` takes effect without setting it
    // again, and the runner must outlive the engine's use of it.
    run_->engine().setWallClock([this] { return clockMs_; });
    // A new run's mix starts at sample 0; an offset left from the old run could lie past its end.
    mixDumped_ = 0;
}

bool ScriptRunner::writeMix() const {
    // After a restart that failed on its mix no run is left, and having nothing to write counts as
    // success.
    if (!run_ || !options_.mix) return true;
    const std::optional<RunBackend::Mix> mix = run_->mixedSound();
    return mix && writeWav(*options_.mix, mix->samples, mix->sampleRate);
}

bool ScriptRunner::endRun() {
    // The samples belong to the run, so they are written before it goes. The run is torn down even
    // when the write fails.
    const bool written = writeMix();
    events_.reset();
    run_.reset();
    return written;
}

nlohmann::ordered_json ScriptRunner::dumpMix() {
    const std::optional<RunBackend::Mix> mix = run_->mixedSound();
    if (!mix) throw ScriptError("dump mix: no mix (run with --mix FILE)");
    // Measures only what was added since the last dump: if that one ended at sample 88200 and the
    // mix now holds 132300, the last 44100 are measured.
    const MixFigures figures = measureMix(mix->samples.subspan(mixDumped_), mix->sampleRate);
    mixDumped_ = mix->samples.size();
    return {{"mix",
             {{"seconds", figures.seconds},
              {"peak", level(figures.peak)},
              {"truePeak", level(figures.truePeak)},
              {"rms", level(figures.rms)},
              {"loudness", level(figures.loudness)},
              {"fullScale", figures.fullScale},
              {"mostCopies", run_->takeMostCopies()}}}};
}

// The very first frame has no earlier end and is timed from its own start. Later, with ends at 100
// ms and 118 ms, 18 ms are counted even if engine.frame() took only 5.
void ScriptRunner::timedFrame(double dt) {
    engine::Engine& engine = run_->engine();
    // From the end of the frame before, as a player sees it: what a press did between the two counts too.
    const auto start = frameTimes_.lastEnd.value_or(std::chrono::steady_clock::now());
    engine.frame(dt);
    const auto end = std::chrono::steady_clock::now();
    frameTimes_.lastEnd = end;
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    ++frameTimes_.count;
    frameTimes_.totalMs += ms;
    // The strict comparison keeps the earlier frame on a tie.
    if (ms > frameTimes_.longestMs) {
        frameTimes_.longestMs = ms;
        frameTimes_.longestAt = engine.frameCount();
    }
}

void ScriptRunner::runFrames(double dt, std::int64_t count) {
    engine::Engine& engine = run_->engine();
    // Activity is tested before each frame, so an application that goes inactive halfway drops the
    // rest of the count.
    for (std::int64_t i = 0; i < count && engine.active(); ++i) {
        timedFrame(dt);
        // Only the requested frame is recorded. The play-ahead frames after it are not, because a
        // replay runs them again through this same loop.
        if (recorder_) recorder_->frame(dt);
        finishPlayAhead();
    }
}

// These frames are outside the count a command asked for but do enter the `dump frames` figures.
void ScriptRunner::finishPlayAhead() {
    engine::Engine& engine = run_->engine();
    while (engine.isPlayingAhead() && engine.active()) timedFrame(kLongestFrame);
}

void ScriptRunner::playAway(const AwayCommand& command) {
    AwayPlay* away = run_->main().awayPlay;
    if (!away) throw ScriptError("away: no game state yet (the bootstrap pack has not loaded)");
    // Switched off, a return plays nothing.
    if (!away->isOn()) return;
    // finishPlayAhead runs no frame in an inactive application, so the play could not be
    // completed.
    if (!run_->engine().active()) throw ScriptError("away: the application is inactive (focus off)");
    if (!away->play(command.seconds, command.dt)) throw ScriptError("away: no battle under way (run a frame)");
    finishPlayAhead();
}

void ScriptRunner::runUntil(const UntilCommand& command) {
    engine::Engine& engine = run_->engine();
    const Main& main = run_->main();
    // A screen takes precedence if both it and an element are given. The test comes before the
    // first frame, so a condition that already holds runs none.
    const auto reached = [&] {
        if (command.screen) return screenIs(main, *command.screen);
        if (command.element) return locateElement(main, *command.element).error.empty();
        return main.session && main.session->hasPack();
    };
    const std::string what = command.screen    ? "screen " + *command.screen
                             : command.element ? "shown " + *command.element
                                               : std::string("loaded");
    double waited = 0;
    while (!reached()) {
        // Without this test no frame would run, yet `waited` would climb to the limit and the
        // message would blame the time.
        if (!engine.active()) throw ScriptError("until " + what + ": the application is inactive (focus off)");
        if (waited >= kUntilGivesUpAfter)
            throw ScriptError("until " + what + ": not reached after 600 s of frames");
        runFrames(command.dt, 1);
        // Counts frame time as the engine caps it: with a dt of 2 each frame adds 1, so the limit
        // of 600 comes after 600 frames, not 300.
        waited += std::min(command.dt, kLongestFrame);
    }
}

// Carries out one command and, unless its branch clears `replayed`, records it at the end. A
// command that throws before then is not recorded.
void ScriptRunner::execute(const Command& command) {
    engine::Engine& engine = run_->engine();
    Main& main = run_->main();
    bool replayed = true;
    if (const auto* seed = std::get_if<SeedCommand>(&command)) {
        if (engine.frameCount() > 0) throw ScriptError("seed: only before the first frame of a run");
        // Kept as well as applied, so that a later `restart` begins with this seed too.
        seed_ = seed->seed;
        engine.random().reseed(seed_);
    } else if (const auto* frame = std::get_if<FrameCommand>(&command)) {
        runFrames(frame->dt, frame->count);
        // runFrames has already recorded each frame; recording the command as well would play them
        // twice.
        replayed = false;
    } else if (const auto* wait = std::get_if<WaitCommand>(&command)) {
        runFrames(wait->dt, framesToWait(wait->seconds, wait->dt));
        replayed = false;
    } else if (const auto* until = std::get_if<UntilCommand>(&command)) {
        runUntil(*until);
        // Recorded as the frames it took, so a replay stops at the same frame without testing the
        // condition.
        replayed = false;
    } else if (const auto* pointer = std::get_if<PointerCommand>(&command)) {
        const engine::Point at = stageToWindow(main, {pointer->x, pointer->y});
        switch (pointer->action) {
            case PointerCommand::Action::press:
                // pressAt converts to window pixels itself, so it gets the stage point and not
                // `at`.
                pressAt(main, {pointer->x, pointer->y});
                break;
            case PointerCommand::Action::down:
                engine.pointerDown(at.x, at.y, false);
                break;
            case PointerCommand::Action::move:
                engine.pointerMove(at.x, at.y, false);
                break;
            case PointerCommand::Action::up:
                engine.pointerUp(at.x, at.y, false);
                break;
        }
    } else if (const auto* tap = std::get_if<TapCommand>(&command)) {
        const std::string error = tapElement(main, tap->name);
        if (!error.empty()) throw ScriptError("tap " + error);
    } else if (const auto* window = std::get_if<WindowCommand>(&command)) {
        run_->resize(window->width, window->height);
    } else if (const auto* focus = std::get_if<FocusCommand>(&command)) {
        engine.setActive(focus->active);
        // With the application active again, a play ahead still under way runs to its end before
        // the next line.
        finishPlayAhead();
    } else if (const auto* set = std::get_if<SetCommand>(&command)) {
        if (!main.session) throw ScriptError("set: no game state yet (the bootstrap pack has not loaded)");
        const std::string error = setGameDataField(main.session->model.harnessRecord(), set->path, set->value);
        if (!error.empty()) throw ScriptError("set: " + error);
    } else if (const auto* dump = std::get_if<DumpCommand>(&command)) {
        switch (dump->what) {
            case DumpCommand::What::state:
                writeJson(out_, dumpState(engine, main, *events_, run_->takeSoundStarts(), run_->lastDraw()));
                break;
            case DumpCommand::What::scene:
                writeJson(out_, dumpScene(engine, main));
                break;
            case DumpCommand::What::mix:
                writeJson(out_, dumpMix());
                break;
            case DumpCommand::What::savecode:
                if (!main.session)
                    throw ScriptError("dump savecode: no game state yet (the bootstrap pack has not loaded)");
                writeJson(out_, {{"saveCode", save_code::of(main.session->model.data())}});
                break;
            case DumpCommand::What::frames:
                // Frames of 10, 12 and 32 ms give a count of 3, a mean of 18 and a longest of 32.
                // With no frames the mean is 0, which avoids dividing by zero.
                writeJson(out_,
                          {{"frames",
                            {{"count", frameTimes_.count},
                             {"meanMs", frameTimes_.count > 0 ? frameTimes_.totalMs / frameTimes_.count : 0.0},
                             {"longestMs", frameTimes_.longestMs},
                             {"longestAt", frameTimes_.longestAt}}}});
                // The figures start over but lastEnd stays, so the next frame is still timed from
                // the end of the one before.
                frameTimes_ = {{}, {}, {}, {}, frameTimes_.lastEnd};
                break;
        }
    } else if (const auto* hit = std::get_if<HitCommand>(&command)) {
        const engine::Point at = stageToWindow(main, {hit->x, hit->y});
        // Made an array explicitly, so that a point that hits nothing gives [] and not null.
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const engine::Sprite* sprite : engine.pointer().hitChain(at.x, at.y))
            ids.push_back(sprite->owner()->id());
        writeJson(out_, {{"hit", ids}});
    } else if (const auto* shot = std::get_if<ShotCommand>(&command)) {
        if (!run_->screenshot(shot->file)) throw ScriptError("shot: cannot write '" + shot->file + "'");
        // A replay must not overwrite the picture.
        if (recorder_) recorder_->comment(formatScriptLine(command));
        replayed = false;
    } else if (std::holds_alternative<PromoteCommand>(command)) {
        GameScreen* battle = topBattle(main);
        if (!battle) throw ScriptError("promote: no battle screen");
        // The click handler is called directly, not through the button, so the offer has to be
        // tested here.
        if (!battle->model().isPromotionOffered()) {
            throw ScriptError("promote: no promotion offered (every tank open, every stat at maxHeroLevel)");
        }
        if (!battle->mainPanel) throw ScriptError("promote: the battle has not started (run a frame)");
        battle->mainPanel->onClickNewRank();
    } else if (const auto* skill = std::get_if<SkillCommand>(&command)) {
        startedBattle(main, "skill").onClickSkillButton(skill->id);
    } else if (const auto* hangar = std::get_if<HangarCommand>(&command)) {
        MainPanel& panel = startedBattle(main, "hangar");
        if (hangar->open) {
            panel.onClickGarage();
        } else {
            panel.onClickBack();
        }
    } else if (const auto* load = std::get_if<ImportCommand>(&command)) {
        if (!main.session) throw ScriptError("import: no game state yet (the bootstrap pack has not loaded)");
        GameScreen* battle = topBattle(main);
        // Without a battle screen the code goes straight into the session, so a missing battle is
        // no error here.
        const std::string error =
            battle ? battle->loadSaveCode(load->code) : loadSaveCode(*main.session, load->code);
        if (!error.empty()) throw ScriptError("import: " + error);
    } else if (const auto* away = std::get_if<AwayCommand>(&command)) {
        playAway(*away);
    } else if (const auto* clock = std::get_if<ClockCommand>(&command)) {
        // Rounded to whole milliseconds: 0.0006 s moves the clock by 1 ms, and -2.5 s moves it
        // back by 2500.
        clockMs_ += std::llround(clock->seconds * 1000);
    } else if (std::holds_alternative<QuitCommand>(command)) {
        // Written down first: the run ends with it.
        if (recorder_) recorder_->command(command);
        replayed = false;
        engine.quit();
        hasQuit_ = true;
    } else if (std::holds_alternative<RestartCommand>(command)) {
        // Recorded before the old run ends, so the line is kept even if writing the mix fails.
        if (recorder_) recorder_->command(command);
        replayed = false;
        // `engine` and `main` refer to the run destroyed here, so neither may be used after this
        // call.
        if (!endRun()) throw ScriptError("restart: --mix: cannot write '" + *options_.mix + "'");
        startRun();
    }
    if (replayed && recorder_) recorder_->command(command);
}

}  // namespace qa
