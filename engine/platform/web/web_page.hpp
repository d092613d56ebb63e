#pragma once

#include <string>

#include "engine/core/fatal.hpp"

namespace engine::web_page {

// What the browser entry exchanges with its page (web/page.js) besides the frame loop's events.

// The harness script the page fetched for `?script`, empty without one.
std::string scriptText();
// `?then=play`: after the script, play on from there on the real clock.
bool playsOnAfterScript();
// window.steelbarrage.exitCode.
void setExitCode(int code);
// A readable message in place of the game.
void showFailure(const std::string& message);
// After a frame on the real clock: the screen shown and whether the game pack is in.
void reportScreen(const std::string& screen, bool loaded);
// The seconds of time away the window "While you were away" shows while it is open, or below 0 when it is
// not: window.steelbarrage.away, for the tests.
void reportAway(double seconds);
// Where the stage's top edge is, in canvas pixels, when the letterbox has moved it: the page keeps its
// notices in the bar above.
void reportStageTop(double top);
// Ends the module at once (a fatal fault), leaving the page and its messages.
[[noreturn]] void exitNow(int code);

// Ends the module on a fault of the build, its message shown in place of the game.
[[noreturn]] void endOn(const BuildFault& fault);
// Runs what the page calls in for (a frame, an event, a fetched file): a fault of the build met on the way
// ends the module, as there is nobody further up to end it.
template <class Call>
auto guarded(Call&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const BuildFault& fault) {
        endOn(fault);
    }
}

}  // namespace engine::web_page
