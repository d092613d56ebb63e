#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qa {

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    // The saved-game file; none means the user's data folder.
    std::optional<std::string> store;
    // "-" reads the script from standard input.
    std::optional<std::string> script;
    std::optional<std::string> record;
    // A headless run's sound, mixed, written here as a WAV file when the run ends.
    std::optional<std::string> mix;
    int windowWidth = 1136;
    int windowHeight = 640;
    // --window was given: its size wins over the one a played window remembers.
    bool windowGiven = false;
    bool fullscreen = false;
    // The art set: 1 or 2, or 0 to choose by the window at start.
    int art = 0;
    bool help = false;
    bool version = false;
};

// The options, or why the arguments are bad.
struct ParsedOptions {
    std::optional<Options> options;
    std::string error;
};

ParsedOptions parseCommandLine(int argc, const char* const* argv);

std::string usage();
// "steelbarrage 0.1.0".
std::string versionText();

}  // namespace qa
