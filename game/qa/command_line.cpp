/*
 * Turns the process arguments into Options, or into a message about the first thing wrong with
 * them, and supplies the help and version texts. The arguments are read once from left to right,
 * and a bad one ends the reading at once. Rules that tie two options together are checked after
 * the loop, so the order in which the options were typed does not matter to them.
 */
#include "qa/command_line.hpp"

#include <charconv>
#include <string_view>

namespace qa {
namespace {

// Takes the text only when from_chars reads all of it and the number fits Int: "12" gives 12,
// while "", "12x", "+5" and a number too large give nothing. An unsigned Int refuses a minus sign
// too.
template <class Int>
std::optional<Int> parseWhole(std::string_view text) {
    Int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions parseCommandLine(int argc, const char* const* argv) {
    Options options;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option whose branch below reads `value` has to be listed here. Left out, it would
        // see an empty value, and the text after it would be taken for an argument of its own.
        const bool takesValue = arg == "--seed" || arg == "--store" || arg == "--script" || arg == "--record" ||
                                arg == "--mix" || arg == "--window" || arg == "--art";
        // Tested before the ++i below, which would otherwise step past the last argument. The
        // value is taken as it stands, even when it begins with dashes.
        if (takesValue && i + 1 >= argc) return {std::nullopt, std::string(arg) + " needs a value"};
        const std::string_view value = takesValue ? std::string_view(argv[++i]) : std::string_view();

        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--seed") {
            // A failed parse leaves the optional empty, which tells a bad number from a seed of 0.
            options.seed = parseWhole<std::uint64_t>(value);
            if (!options.seed)
                return {std::nullopt, "--seed needs a whole number, got '" + std::string(value) + "'"};
        } else if (arg == "--store") {
            options.store = std::string(value);
        } else if (arg == "--script") {
            options.script = std::string(value);
        } else if (arg == "--record") {
            options.record = std::string(value);
        } else if (arg == "--mix") {
            options.mix = std::string(value);
        } else if (arg == "--art") {
            if (value == "1" || value == "2")
                options.art = value[0] - '0';
            else if (value != "auto")
                return {std::nullopt, "--art needs 1, 2 or auto, got '" + std::string(value) + "'"};
        } else if (arg == "--window") {
            // "1136x640" splits into 1136 and 640. Without an 'x', substr(0, npos) is the whole
            // text, so "800" gives a width but no height and is refused. Only the first 'x'
            // splits, so "800x600x2" fails on the height "600x2".
            const std::size_t cross = value.find('x');
            const auto width = parseWhole<int>(value.substr(0, cross));
            const auto height =
                cross == std::string_view::npos ? std::nullopt : parseWhole<int>(value.substr(cross + 1));
            if (!width || !height || *width < 1 || *height < 1) {
                return {std::nullopt, "--window needs WxH in whole pixels, got '" + std::string(value) + "'"};
            }
            options.windowWidth = *width;
            options.windowHeight = *height;
            options.windowGiven = true;
        } else {
            return {std::nullopt, "unknown argument '" + std::string(arg) + "'"};
        }
    }
    if (options.headless && !options.script) {
        return {std::nullopt, "--headless needs --script: a headless run takes its frames from a script"};
    }
    if (options.headless && options.fullscreen)
        return {std::nullopt, "--fullscreen needs a window, not --headless"};
    // An empty value still fills the optional, so it differs from an option that was not given and
    // is refused here by name.
    if (options.store && options.store->empty()) return {std::nullopt, "--store needs a path"};
    if (options.script && options.script->empty()) return {std::nullopt, "--script needs a file"};
    if (options.record && options.record->empty()) return {std::nullopt, "--record needs a file"};
    if (options.mix && options.mix->empty()) return {std::nullopt, "--mix needs a file"};
    if (options.mix && !options.headless) {
        return {std::nullopt, "--mix needs --headless: a window's sound goes to the speakers"};
    }
    // On success the error is empty; on each failure above it is `options` that is empty, so
    // callers can test either one.
    return {options, {}};
}

// Kept by hand beside the parser: a new option needs a line here, and the window size repeats the
// defaults in Options.
std::string usage() {
    return "usage: steelbarrage [--headless] [--seed N] [--store PATH] [--script FILE] [--record FILE]\n"
           "                    [--mix FILE] [--window WxH] [--fullscreen] [--art 1|2|auto] [--help] [--version]\n"
           "  --headless       no window and no audio device\n"
           "  --seed N         seed of the random source (default: from the clock)\n"
           "  --store PATH     saved-game file; :memory: for one that lasts the run (default: the user's data "
           "folder)\n"
           "  --script FILE    run the commands of FILE (- for standard input); frames come only from the script\n"
           "  --record FILE    write the session as a script that replays it\n"
           "  --mix FILE       headless: mix the run's sound and write it to FILE as a WAV\n"
           "  --window WxH     window size in pixels (default 1136x640, or the size the window was left at)\n"
           "  --fullscreen     start in fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --art 1|2|auto   the art set: standard, HD, or chosen by the window at start (default auto)\n"
           "  --help           this text\n"
           "  --version        the version\n"
           "Scripts, dumps and exit codes: docs/harness.md.\n";
}

std::string versionText() { return std::string("steelbarrage ") + SB_VERSION; }

}  // namespace qa
