// The harness's script lines. A line that parses must be written back by the recorder as a line that parses
// to the same command, since a replay reads the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "qa/script_command.hpp"

namespace {

void checkLine(std::string_view line) {
    const qa::ParsedLine parsed = qa::parseScriptLine(line);
    if (parsed.command && !parsed.error.empty()) std::abort();
    if (!parsed.command) return;
    const std::string written = qa::formatScriptLine(*parsed.command);
    const qa::ParsedLine replayed = qa::parseScriptLine(written);
    if (!replayed.command || qa::formatScriptLine(*replayed.command) != written) std::abort();
    if (const auto* wait = std::get_if<qa::WaitCommand>(&*parsed.command)) {
        if (qa::framesToWait(wait->seconds, wait->dt) < 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    // Lines as the runner reads them, with std::getline.
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        checkLine(script.substr(0, end));
        if (end == std::string_view::npos) break;
        script.remove_prefix(end + 1);
    }
    return 0;
}
