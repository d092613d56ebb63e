#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "qa/command_line.hpp"
#include "qa/game_run.hpp"
#include "qa/script_command.hpp"
#include "qa/session_recorder.hpp"
#include "qa/tutorial_event_counter.hpp"

namespace qa {

// Plays a script against the game: frames come only from the script, loading results arrive at frame
// boundaries in a fixed order, and the one random source is seeded, so a script replays exactly.
class ScriptRunner {
public:
    // `seed` is the command line's, or one taken from the clock; each run (a restart too) gets a new backend
    // from `makeBackend`.
    ScriptRunner(const Options& options, std::uint64_t seed, std::ostream& out, RunBackendFactory makeBackend);
    ~ScriptRunner();

    // Runs every line up to the end or a `quit`: 0 then, or 2 with "LINE: message" on `err` at the first that
    // fails.
    int run(std::istream& script, std::ostream& err);
    // The run the script left behind (it lasts as long as the runner, so a page can play on), or null.
    GameRun* currentRun() { return run_.get(); }

private:
    void execute(const Command& command);
    // Runs up to `count` frames of dt; an inactive application runs none.
    void runFrames(double dt, std::int64_t count);
    void runUntil(const UntilCommand& command);
    // A play ahead of the clock (time away) runs to its end before the script's next frame, however the
    // machine slices it.
    void finishPlayAhead();
    void playAway(const AwayCommand& command);
    void startRun();
    // Writes the run's mix when --mix asks for it; false when that file cannot be written.
    bool writeMix() const;
    // Ends the run as the platform ends it, writing its mix first; false when the mix cannot be written.
    bool endRun();
    nlohmann::ordered_json dumpMix();
    // One frame of the engine, its wall time counted for `dump frames`.
    void timedFrame(double dt);

    Options options_;
    std::uint64_t seed_;
    std::ostream& out_;
    RunBackendFactory makeBackend_;
    std::optional<SessionRecorder> recorder_;
    std::unique_ptr<GameRun> run_;
    // The run's, made with it and gone before it.
    std::optional<TutorialEventCounter> events_;
    // Where the previous `dump mix` of this run ended, in samples of the mix.
    std::size_t mixDumped_ = 0;
    // The frames since the previous `dump frames`: how many, and the longest, in wall milliseconds.
    struct FrameTimes {
        std::int64_t count = 0;
        double totalMs = 0;
        double longestMs = 0;
        std::int64_t longestAt = 0;  // the engine's frame count after it
        std::optional<std::chrono::steady_clock::time_point> lastEnd;
    } frameTimes_;
    bool hasQuit_ = false;
    // The wall clock of every run of the script, UTC ms: it moves only by `clock`, and outlives a restart.
    std::int64_t clockMs_ = kScriptClockStart;

public:
    // 2027-01-15 08:00 UTC: a fixed start, so that saves' times replay.
    static constexpr std::int64_t kScriptClockStart = 1'800'000'000'000;
};

}  // namespace qa
