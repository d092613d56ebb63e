/*
 * Passes small facts between the module and its page: the script and its options come in, and the
 * exit code, messages and state for the tests go out. The reports call a hook on the window where
 * the page defines one. A fatal fault goes through endOn, which tells the page and then stops the
 * module.
 */
#include "engine/platform/web/web_page.hpp"

#include <emscripten.h>

#include <cstdlib>

// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(char*, sb_script_text, (), {
    const text = Module.steelbarrageScript || "";
    const length = lengthBytesUTF8(text) + 1;
    const out = _malloc(length);
    stringToUTF8(text, out, length);
    return out;
});

EM_JS(int, sb_then_play, (), { return Module.steelbarrageThenPlay ? 1 : 0; });

EM_JS(void, sb_page_exit, (int code), {
    if (window.steelbarrageExit) window.steelbarrageExit(code);
    else window.steelbarrage.exitCode = code;
});

EM_JS(void, sb_page_failed, (const char* message), {
    if (window.steelbarrageFailed) window.steelbarrageFailed(UTF8ToString(message));
});

EM_JS(void, sb_page_screen, (const char* screen, int loaded), {
    if (window.steelbarrageScreen) window.steelbarrageScreen(UTF8ToString(screen), loaded !== 0);
});

// Zero seconds still means an open window: 0 is stored as 0, -1 as null.
EM_JS(void, sb_page_away, (double seconds), {
    if (window.steelbarrage) window.steelbarrage.away = seconds >= 0 ? seconds : null;
});

EM_JS(void, sb_page_stage_top, (double top), {
    if (window.steelbarrageStageTop) window.steelbarrageStageTop(top);
});
// clang-format on

namespace engine::web_page {

// The script allocates the text and this side frees it, even when it is just the terminator.
std::string scriptText() {
    char* text = sb_script_text();
    std::string script(text);
    std::free(text);
    return script;
}

bool playsOnAfterScript() { return sb_then_play() != 0; }

void setExitCode(int code) { sb_page_exit(code); }

void showFailure(const std::string& message) { sb_page_failed(message.c_str()); }

void reportScreen(const std::string& screen, bool loaded) { sb_page_screen(screen.c_str(), loaded ? 1 : 0); }

void reportAway(double seconds) { sb_page_away(seconds); }

void reportStageTop(double top) { sb_page_stage_top(top); }

void exitNow(int code) {
    emscripten_force_exit(code);
    // Keeps the promise not to return, should the exit call come back.
    std::abort();
}

// The page must be told first, as nothing runs after exitNow.
void endOn(const BuildFault& fault) {
    reportFault(fault);
    showFailure(fault.what());
    setExitCode(1);
    exitNow(1);
}

}  // namespace engine::web_page
