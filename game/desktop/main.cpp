/*
 * Turns the command line into one run: a script read from a file or standard input, or a window
 * session when no script is named. Help and version are answered before a seed is chosen or a run
 * begins. A bad command line or an unreadable script returns 2, a caught exception returns 1, and
 * a finished run passes on its own result.
 */
#include <chrono>
#include <exception>
#include <fstream>
#include <iostream>

#include "desktop/desktop_backends.hpp"
#include "desktop/window_session.hpp"
#include "engine/core/fatal.hpp"
#include "qa/command_line.hpp"
#include "qa/script_runner.hpp"

namespace {

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// `options.script` must be set, as it is dereferenced unchecked; main calls this only then.
int runScript(const qa::Options& options, std::uint64_t seed) {
    qa::ScriptRunner runner(options, seed, std::cout, desktop::backendsFor(options));
    if (*options.script == "-") return runner.run(std::cin, std::cerr);
    std::ifstream script(*options.script);
    if (!script) {
        std::cerr << "steelbarrage: cannot read the script '" << *options.script << "'\n";
        return 2;
    }
    return runner.run(script, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const qa::ParsedOptions parsed = qa::parseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "steelbarrage: " << parsed.error << '\n' << qa::usage();
        return 2;
    }
    const qa::Options& options = *parsed.options;
    if (options.help) {
        std::cout << qa::usage();
        return 0;
    }
    if (options.version) {
        std::cout << qa::versionText() << '\n';
        return 0;
    }
    // A given seed of 0 is kept, because value_or tests for presence and not for a nonzero value.
    const std::uint64_t seed = options.seed.value_or(clockSeed());
    try {
        return options.script ? runScript(options, seed) : qa::runWindowSession(options, seed);
    } catch (const engine::BuildFault& fault) {
        engine::reportFault(fault);
        return 1;
    } catch (const std::exception& error) {
        // No display to open a window on, most likely.
        std::cerr << "steelbarrage: " << error.what() << '\n';
        return 1;
    }
}
