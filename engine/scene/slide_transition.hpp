#pragma once

namespace engine {

// The new scene comes down from y = −(window height) to 0 while the old one moves from 0 to +(window height),
// linearly; both update, draw and take presses meanwhile.
struct SlideTransition {
    double duration = 0.4;
};

}  // namespace engine
