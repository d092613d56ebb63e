#pragma once

namespace engine {

// An easing maps the share of a tween's time (0 to 1) to the share of its way (0 at 0, 1 at 1).
using Ease = double (*)(double);

namespace ease {

inline constexpr double kBackOvershoot = 1.70158;

double linear(double t);
double backOut(double t);
// First half, with u = 2t: u²((s + 1)u − s) / 2; the second half is its point mirror, ending at 1.
double backInOut(double t);
double expoOut(double t);

}  // namespace ease
}  // namespace engine
