#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/display/geometry.hpp"

class Main;

namespace qa {

// The elements a script presses by name (`tap NAME`), in the order the harness's documentation lists them.
std::span<const std::string_view> elementNames();
bool isElementName(std::string_view name);

// Where a press on a named element lands: the window pixel at the centre of the first of its forms that is
// shown, or why none is. Shown means on the scene tree, visible all the way up, and topmost at that centre:
// a press there reaches it (or one of its children) before anything else. A name can have several forms at
// one place (a price button's active and inactive images, a skill's ready and cooling images), and whichever
// is on top is what a player's finger meets.
struct ElementSpot {
    engine::Point window;
    // Empty when the element is shown.
    std::string error;
    // On the screen but under something that takes the press first; `window` is then its centre still.
    bool covered = false;
};
ElementSpot locateElement(const Main& main, std::string_view name);

// Presses the centre of a named element as a finger does; the error when it is not shown (nothing pressed).
std::string tapElement(const Main& main, std::string_view name);

}  // namespace qa
