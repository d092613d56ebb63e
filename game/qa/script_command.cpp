/*
 * Turns one line of a script into a typed command, and a command back into a line. Parsing cuts
 * the line into words, takes the first as the name, and lets the branch for that name pull the
 * rest in order through a reader that remembers the first complaint. A command comes back only if
 * nothing was complained about and no word was left over. Runs of frames are worked out and
 * bounded while parsing, before anything runs. Formatting visits the command and spells out values
 * that the line may have left to their defaults.
 */
#include "qa/script_command.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/double_text.hpp"
#include "qa/named_elements.hpp"
#include "shell/away_play.hpp"

namespace qa {
namespace {

constexpr double kDefaultDt = 1.0 / 60;
constexpr int kLastSkill = 3;

// The words are views into line, not copies, so the line's text must outlive them. A carriage
// return counts as a blank, which lets lines with Windows endings parse. ' wait  2' gives 'wait'
// and '2'.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// The whole word must be a number: '12x' stops short of the end and is refused, and so are
// infinity and NaN, which would otherwise slip through range checks such as *value <= 0.
std::optional<double> parseDouble(std::string_view word) {
    double value = 0;
    const auto [end, error] = engine::readDouble(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// from_chars skips no blanks, takes no leading plus, and reports a number too large for Int as an
// error, so '+5', '1.5' and an overflowing count all give nothing. For an unsigned Int, '-1' fails
// too.
template <class Int>
std::optional<Int> parseWhole(std::string_view word) {
    Int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Reads the words of one command in order, keeping the first complaint.
class Arguments {
public:
    Arguments(std::string_view name, std::vector<std::string_view> words)
        : name_(name), words_(std::move(words)) {}

    bool more() const { return next_ < words_.size(); }

    // After a complaint the readers still return some number, so a branch can read on without
    // checks; the text from finish then makes the caller drop the command.
    double coordinate(const char* what) {
        const std::string_view word = take(what);
        const auto value = parseDouble(word);
        if (!value) fail(std::string(what) + " must be a finite number, got '" + std::string(word) + "'");
        return value.value_or(0);
    }

    // DT is optional and takes whatever word comes next, so 'frame 5' means one frame with a DT of
    // 5, not five frames. A refused zero or negative value is still returned, which is why callers
    // test failed() before dividing by it.
    double dt() {
        if (!more()) return kDefaultDt;
        const std::string_view word = take("DT");
        const auto value = parseDouble(word);
        if (!value || *value <= 0) fail("DT must be a finite number above 0, got '" + std::string(word) + "'");
        return value.value_or(kDefaultDt);
    }

    double seconds() {
        const std::string_view word = take("SECONDS");
        const auto value = parseDouble(word);
        if (!value || *value < 0)
            fail("SECONDS must be a finite number of at least 0, got '" + std::string(word) + "'");
        return value.value_or(0);
    }

    template <class Int>
    Int whole(const char* what, Int lowest) {
        const std::string_view word = take(what);
        const auto value = parseWhole<Int>(word);
        if (!value || std::cmp_less(*value, lowest)) {
            fail(std::string(what) + " must be a whole number of at least " + std::to_string(lowest) + ", got '" +
                 std::string(word) + "'");
        }
        return value.value_or(lowest);
    }

    std::string_view word(const char* what) { return take(what); }

    // A line that would keep the program busy for good (or for days) is refused before it runs.
    void boundFrames(std::int64_t frames) {
        if (frames > kMostFramesPerCommand) {
            fail("would run " + std::to_string(frames) + " frames, more than the " +
                 std::to_string(kMostFramesPerCommand) + " one command may run");
        }
    }

    // The complaint, if any, including one about words left over.
    std::string finish() {
        // Leftover words are complained about only if nothing failed before, since a failed branch
        // may not have read them all. 'quit now' gives "quit: unexpected 'now'".
        if (error_.empty() && more()) fail("unexpected '" + std::string(words_[next_]) + "'");
        return error_;
    }

    bool failed() const { return !error_.empty(); }

    // The first complaint wins, so a missing word stays 'missing X' even when the empty word that
    // take returns then fails its own check.
    void fail(const std::string& message) {
        if (error_.empty()) error_ = std::string(name_) + ": " + message;
    }

private:
    std::string_view take(const char* what) {
        if (!more()) {
            fail(std::string("missing ") + what);
            return {};
        }
        return words_[next_++];
    }

    std::string_view name_;
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    std::string error_;
};

// An empty result has two meanings, told apart by args: with a complaint the arguments were wrong,
// without one the name is unknown. A command may also come back next to a complaint, so the caller
// must check both.
std::optional<Command> parseCommand(std::string_view name, Arguments& args) {
    using Action = PointerCommand::Action;
    if (name == "seed") return SeedCommand{args.whole<std::uint64_t>("N", 0)};
    if (name == "frame") {
        const double dt = args.dt();
        const std::int64_t count = args.more() ? args.whole<std::int64_t>("COUNT", 0) : 1;
        args.boundFrames(count);
        return FrameCommand{dt, count};
    }
    if (name == "wait") {
        const double seconds = args.seconds();
        const double dt = args.dt();
        // The guard keeps a refused DT, perhaps 0, out of the division in framesToWait. 'wait 2
        // 0.5' comes to 4 frames.
        if (!args.failed()) args.boundFrames(framesToWait(seconds, dt));
        return WaitCommand{seconds, dt};
    }
    if (name == "away") {
        const double seconds = args.seconds();
        const double dt = args.dt();
        // Only the bound uses the capped length, so a very long absence is not refused for its
        // length alone; the command keeps the seconds as written.
        if (!args.failed()) args.boundFrames(framesToWait(std::min(seconds, AwayPlay::kMostSeconds), dt));
        return AwayCommand{seconds, dt};
    }
    if (name == "clock") {
        const std::string_view word = args.word("SECONDS");
        const auto value = parseDouble(word);
        // A clock a century off is no clock.
        constexpr double kFarthest = 100.0 * 365 * 24 * 3600;
        // A missing word already has its complaint. The limit is 3153600000 seconds, counted in
        // years of 365 days.
        if (!word.empty() && (!value || std::abs(*value) > kFarthest))
            args.fail("SECONDS must be a number of at most a century either way, got '" + std::string(word) + "'");
        return ClockCommand{value.value_or(0)};
    }
    if (name == "until") {
        const std::string_view what = args.word("screen NAME, shown NAME or loaded");
        if (what == "loaded" || what == "screen" || what == "shown") {
            std::optional<std::string> screen, element;
            if (what == "screen") screen = std::string(args.word("NAME"));
            if (what == "shown") {
                element = std::string(args.word("NAME"));
                if (!element->empty() && !isElementName(*element))
                    args.fail("unknown element '" + *element + "' (docs/harness.md lists the names)");
            }
            const double dt = args.dt();
            // When the awaited thing will happen is not known here, so the bound is taken from the
            // time after which the command gives up. A small enough DT is refused by it.
            if (!args.failed()) args.boundFrames(framesToWait(kUntilGivesUpAfter, dt));
            return UntilCommand{std::move(screen), dt, std::move(element)};
        }
        if (!what.empty())
            args.fail("expected 'screen NAME', 'shown NAME' or 'loaded', got '" + std::string(what) + "'");
        return std::nullopt;
    }
    const std::pair<const char*, Action> pointerNames[] = {
        {"press", Action::press}, {"down", Action::down}, {"move", Action::move}, {"up", Action::up}};
    for (const auto& [pointerName, action] : pointerNames) {
        if (name == pointerName) {
            const double x = args.coordinate("X");
            return PointerCommand{action, x, args.coordinate("Y")};
        }
    }
    if (name == "tap") {
        std::string element(args.word("NAME"));
        if (!element.empty() && !isElementName(element))
            args.fail("unknown element '" + element + "' (docs/harness.md lists the names)");
        return TapCommand{std::move(element)};
    }
    if (name == "hit") {
        const double x = args.coordinate("X");
        return HitCommand{x, args.coordinate("Y")};
    }
    if (name == "window") {
        const int width = args.whole<int>("W", 1);
        return WindowCommand{width, args.whole<int>("H", 1)};
    }
    if (name == "focus") {
        const std::string_view state = args.word("on or off");
        if (state == "on" || state == "off") return FocusCommand{state == "on"};
        if (!state.empty()) args.fail("expected 'on' or 'off', got '" + std::string(state) + "'");
        return std::nullopt;
    }
    if (name == "set") {
        std::string path(args.word("PATH"));
        // The words true and false are tried first, and any other word must parse as an Amount.
        // PATH is taken as it stands, with no check here that it exists.
        const std::string_view word = args.word("VALUE");
        if (word == "true" || word == "false") return SetCommand{std::move(path), word == "true"};
        if (const auto number = Amount::parse(word)) return SetCommand{std::move(path), *number};
        if (!word.empty())
            args.fail("VALUE must be a finite number, true or false, got '" + std::string(word) + "'");
        return std::nullopt;
    }
    if (name == "dump") {
        const std::string_view what = args.word("state, scene, mix, savecode or frames");
        if (what == "state") return DumpCommand{DumpCommand::What::state};
        if (what == "scene") return DumpCommand{DumpCommand::What::scene};
        if (what == "mix") return DumpCommand{DumpCommand::What::mix};
        if (what == "savecode") return DumpCommand{DumpCommand::What::savecode};
        if (what == "frames") return DumpCommand{DumpCommand::What::frames};
        if (!what.empty())
            args.fail("expected 'state', 'scene', 'mix', 'savecode' or 'frames', got '" + std::string(what) + "'");
        return std::nullopt;
    }
    if (name == "import") return ImportCommand{std::string(args.word("CODE"))};
    if (name == "restart") return RestartCommand{};
    if (name == "quit") return QuitCommand{};
    if (name == "promote") return PromoteCommand{};
    if (name == "skill") {
        const int id = args.whole<int>("ID", 1);
        if (id > kLastSkill)
            args.fail("ID must be 1 (repair), 2 (field) or 3 (rockets), got " + std::to_string(id));
        return SkillCommand{id};
    }
    if (name == "hangar") {
        const std::string_view what = args.word("open or close");
        if (what == "open" || what == "close") return HangarCommand{what == "open"};
        if (!what.empty()) args.fail("expected 'open' or 'close', got '" + std::string(what) + "'");
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

ParsedLine parseScriptLine(std::string_view line) {
    // Without a '#' find gives npos and the whole line is kept. A '#' cuts the line wherever it
    // stands, so neither a file name nor a save code can hold one.
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words = splitWords(line);
    // A blank or comment line gives neither a command nor an error.
    if (words.empty()) return {};
    const std::string_view name = words.front();

    // A file name is the rest of the line, so that it may hold spaces.
    if (name == "shot") {
        // The first word is 'shot', so the first match is the command itself, and the file name
        // starts at the next non-blank after it. 'shot my view.png ' gives 'my view.png', the
        // inner blank kept and the trailing one dropped.
        const std::size_t start = line.find_first_not_of(" \t\r", line.find("shot") + 4);
        const std::size_t end = line.find_last_not_of(" \t\r");
        // This must come before the substr below: with no file name start is npos, and substr
        // would throw.
        if (words.size() < 2) return {std::nullopt, "shot: missing FILE"};
        return {ShotCommand{std::string(line.substr(start, end + 1 - start))}, {}};
    }

    words.erase(words.begin());
    Arguments args(name, std::move(words));
    std::optional<Command> command = parseCommand(name, args);
    // Checked before finish, or 'foo bar' would be reported as an unexpected 'bar' instead of an
    // unknown command 'foo'.
    if (!command && !args.failed()) return {std::nullopt, "unknown command '" + std::string(name) + "'"};
    std::string error = args.finish();
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(command), {}};
}

// dt must be above 0. A frame longer than a second counts as one second, so 10 seconds at a dt of
// 5 take 10 frames, not 2.
std::int64_t framesToWait(double seconds, double dt) {
    constexpr double kLongestFrame = 1;
    // Rounding up lets the full time pass, and the tiny amount taken off first absorbs rounding
    // error: a quotient of 60.0000000001 gives 60 frames, not 61, while 2.5 gives 3. Zero seconds
    // gives 0.
    const double frames = std::ceil(seconds / std::min(dt, kLongestFrame) - 1e-9);
    // A wait beyond the int64 range is as endless as a `frame` of the largest COUNT; converting it would be
    // undefined.
    constexpr double kBeyondInt64 = 0x1p63;
    if (frames >= kBeyondInt64) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(frames);
}

std::string formatNumber(double value) {
    char buffer[32];
    const auto result = engine::writeShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

std::string pointerName(PointerCommand::Action action) {
    switch (action) {
        case PointerCommand::Action::press:
            return "press";
        case PointerCommand::Action::down:
            return "down";
        case PointerCommand::Action::move:
            return "move";
        case PointerCommand::Action::up:
            return "up";
    }
    // Reached only for a value outside the enum; the switch has no default, so compilers can warn
    // when a new action lacks a case.
    return {};
}

// std::visit needs a call for each type Command can hold, so a new command type without one here
// does not compile. Optional words are written in full: a bare 'frame' comes back with its DT and
// a COUNT of 1.
struct LineFormatter {
    std::string operator()(const SeedCommand& c) const { return "seed " + std::to_string(c.seed); }
    std::string operator()(const FrameCommand& c) const {
        return "frame " + formatNumber(c.dt) + " " + std::to_string(c.count);
    }
    std::string operator()(const WaitCommand& c) const {
        return "wait " + formatNumber(c.seconds) + " " + formatNumber(c.dt);
    }
    std::string operator()(const UntilCommand& c) const {
        const std::string what = c.screen    ? "screen " + *c.screen
                                 : c.element ? "shown " + *c.element
                                             : std::string("loaded");
        return "until " + what + " " + formatNumber(c.dt);
    }
    std::string operator()(const PointerCommand& c) const {
        return pointerName(c.action) + " " + formatNumber(c.x) + " " + formatNumber(c.y);
    }
    std::string operator()(const WindowCommand& c) const {
        return "window " + std::to_string(c.width) + " " + std::to_string(c.height);
    }
    std::string operator()(const FocusCommand& c) const { return c.active ? "focus on" : "focus off"; }
    std::string operator()(const SetCommand& c) const {
        const std::string value = std::holds_alternative<bool>(c.value)
                                      ? (std::get<bool>(c.value) ? "true" : "false")
                                      : std::get<Amount>(c.value).toText();
        return "set " + c.path + " " + value;
    }
    std::string operator()(const DumpCommand& c) const {
        switch (c.what) {
            case DumpCommand::What::state:
                return "dump state";
            case DumpCommand::What::scene:
                return "dump scene";
            case DumpCommand::What::mix:
                return "dump mix";
            case DumpCommand::What::savecode:
                return "dump savecode";
            case DumpCommand::What::frames:
                return "dump frames";
        }
        return {};
    }
    std::string operator()(const HitCommand& c) const {
        return "hit " + formatNumber(c.x) + " " + formatNumber(c.y);
    }
    std::string operator()(const ShotCommand& c) const { return "shot " + c.file; }
    std::string operator()(const RestartCommand&) const { return "restart"; }
    std::string operator()(const QuitCommand&) const { return "quit"; }
    std::string operator()(const PromoteCommand&) const { return "promote"; }
    std::string operator()(const SkillCommand& c) const { return "skill " + std::to_string(c.id); }
    std::string operator()(const HangarCommand& c) const { return c.open ? "hangar open" : "hangar close"; }
    std::string operator()(const TapCommand& c) const { return "tap " + c.name; }
    std::string operator()(const ImportCommand& c) const { return "import " + c.code; }
    std::string operator()(const AwayCommand& c) const {
        return "away " + formatNumber(c.seconds) + " " + formatNumber(c.dt);
    }
    std::string operator()(const ClockCommand& c) const { return "clock " + formatNumber(c.seconds); }
};

}  // namespace

std::string formatScriptLine(const Command& command) { return std::visit(LineFormatter{}, command); }

}  // namespace qa
