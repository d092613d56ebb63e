#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "tools/amount.hpp"

namespace qa {

struct SeedCommand {
    std::uint64_t seed;
};
struct FrameCommand {
    double dt;
    std::int64_t count;
};
struct WaitCommand {
    double seconds;
    double dt;
};
// Runs frames until the newest scene's screen is `screen`, until the named element is shown (as `tap` needs
// it), or, without either, until the game pack has loaded.
struct UntilCommand {
    std::optional<std::string> screen;
    double dt;
    std::optional<std::string> element;
};
struct PointerCommand {
    enum class Action { press, down, move, up };
    Action action;
    double x;
    double y;
};
struct WindowCommand {
    int width;
    int height;
};
struct FocusCommand {
    bool active;
};
struct SetCommand {
    std::string path;
    std::variant<Amount, bool> value;
};
struct DumpCommand {
    enum class What { state, scene, mix, savecode, frames };
    What what;
};
struct HitCommand {
    double x;
    double y;
};
struct ShotCommand {
    std::string file;
};
struct RestartCommand {};
// Ends the run as the player closing the window does, then the script: the lines after it do not run.
struct QuitCommand {};
// Offers the promotion as the main panel's rank button does, which shows only while every tank is open with
// every stat at the cap.
struct PromoteCommand {};
// Switches a skill on as the main panel's skill button does: 1 repair, 2 protective field, 3 rocket barrage.
struct SkillCommand {
    int id;
};
// Opens or closes the hangar view as the main panel's garage and back buttons do.
struct HangarCommand {
    bool open;
};

// Presses the centre of a named element as a finger does; the line fails when it is not shown.
struct TapCommand {
    std::string name;
};
// Loads a save code as the options window's Load does once the player has confirmed.
struct ImportCommand {
    std::string code;
};

// Plays SECONDS away as a return to the game does, in frames of dt.
struct AwayCommand {
    double seconds;
    double dt;
};
// Moves the harness's wall clock by SECONDS (back when negative).
struct ClockCommand {
    double seconds;
};

using Command =
    std::variant<SeedCommand, FrameCommand, WaitCommand, UntilCommand, PointerCommand, WindowCommand, FocusCommand,
                 SetCommand, DumpCommand, HitCommand, ShotCommand, RestartCommand, QuitCommand, PromoteCommand,
                 SkillCommand, HangarCommand, TapCommand, ImportCommand, AwayCommand, ClockCommand>;

// One line of a script: a command, nothing (a blank or comment line), or why the line is malformed.
struct ParsedLine {
    std::optional<Command> command;
    std::string error;
};

ParsedLine parseScriptLine(std::string_view line);

// The line that replays a command: numbers in their shortest round-trip form.
std::string formatScriptLine(const Command& command);

// The most frames one `frame`, `wait` or `until` may run: about 46 hours of frames of 1/60 s, and a bound on
// how long a script line may keep the program busy.
constexpr std::int64_t kMostFramesPerCommand = 10'000'000;
// `until` gives up after this much frame time.
constexpr double kUntilGivesUpAfter = 600;

// The frames of dt that `wait` runs: enough for at least `seconds` of frame time (the engine caps a frame at
// 1 s), where a hair of rounding in seconds / dt does not add one.
std::int64_t framesToWait(double seconds, double dt);

// Shortest decimal text that reads back as the same double.
std::string formatNumber(double value);

}  // namespace qa
