/*
 * Drains SDL's event queue and passes what matters on as calls to the engine and the platform.
 * pump hands each event to handle, which leaves window events to handleWindow. Focus, minimising,
 * hiding and background are kept as separate flags, and updateActivity folds them into the one
 * active state the engine sees. A quit request only sets a flag, which pump reports after the
 * queue has been drained.
 */
#include "engine/platform/sdl/sdl_event_pump.hpp"

#include <SDL.h>

#include "engine/platform/sdl/sdl_platform.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {
namespace {

// The desktop's conventions: F11, and Alt+Enter; a key held down does not toggle again and again.
bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return false;
    const SDL_Keycode code = key.keysym.sym;
    const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
    // KMOD_ALT matches either Alt key, and other modifiers held with it do not matter.
    return code == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

// The wait takes one event off the queue, so that one is handled before the loop polls for the
// rest. quit_ is never cleared, so once quit was asked each later call returns false too.
bool SdlEventPump::pump(int waitMilliseconds) {
    SDL_Event event;
    if (waitMilliseconds > 0) {
        if (SDL_WaitEventTimeout(&event, waitMilliseconds)) handle(event);
    }
    while (SDL_PollEvent(&event)) handle(event);
    platform_.settlePosition();
    return !quit_;
}

void SdlEventPump::handle(const SDL_Event& event) {
    // Drawable pixels, the scale for fingers: an x of 0.5 in a window 1136 pixels wide gives 568.
    // Mouse positions come in window coordinates and go through pixelsPerPointX and
    // pixelsPerPointY instead.
    const double pixelsWide = platform_.windowWidth(), pixelsHigh = platform_.windowHeight();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event);
            break;
        case SDL_KEYDOWN:
            if (isFullscreenToggle(event.key)) platform_.setFullscreen(!platform_.fullscreen());
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            updateActivity();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            updateActivity();
            break;
        // SDL also reports touches as made-up mouse events; the real touch events below stand for them.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                engine_.pointerDown(event.button.x * platform_.pixelsPerPointX(),
                                    event.button.y * platform_.pixelsPerPointY(), false);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                engine_.pointerUp(event.button.x * platform_.pixelsPerPointX(),
                                  event.button.y * platform_.pixelsPerPointY(), false);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                engine_.pointerMove(event.motion.x * platform_.pixelsPerPointX(),
                                    event.motion.y * platform_.pixelsPerPointY(), false);
            break;
        // Touch positions come normalised to the window; only the first finger down is the pointer.
        case SDL_FINGERDOWN:
            // A second finger is ignored while the first is down, and its moves and release fail
            // the id check below. Once the first lifts, a finger still resting does not take over;
            // it takes a new touch.
            if (!fingerDown_) {
                fingerDown_ = true;
                finger_ = event.tfinger.fingerId;
                engine_.pointerDown(event.tfinger.x * pixelsWide, event.tfinger.y * pixelsHigh, true);
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown_ && event.tfinger.fingerId == finger_)
                engine_.pointerMove(event.tfinger.x * pixelsWide, event.tfinger.y * pixelsHigh, true);
            break;
        case SDL_FINGERUP:
            if (fingerDown_ && event.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                engine_.pointerUp(event.tfinger.x * pixelsWide, event.tfinger.y * pixelsHigh, true);
            }
            break;
        default:
            break;
    }
}

void SdlEventPump::handleWindow(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The refresh must come first, as it updates the size passed on here; it is false when
            // the drawable size is unchanged, which spares the engine a needless resize.
            if (platform_.refreshWindowSize())
                engine_.windowResized(platform_.windowWidth(), platform_.windowHeight());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        // Some window managers give no focus event after a restore; restoring is the user coming back.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized_ = false;
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        default:
            // Other window events change none of the flags, so activity is not worked out again.
            return;
    }
    updateActivity();
}

// One flag against it is enough: a window that gains focus while still marked minimised stays
// inactive until it is restored.
void SdlEventPump::updateActivity() { engine_.setActive(focused_ && !minimized_ && !hidden_ && !background_); }

}  // namespace engine
