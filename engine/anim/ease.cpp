/*
 * Computes each curve from t alone; the back curves leave the 0 to 1 range on their way.
 */
#include "engine/anim/ease.hpp"

#include <cmath>

namespace engine::ease {

double linear(double t) { return t; }

double backOut(double t) {
    const double s = kBackOvershoot;
    const double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

double backInOut(double t) {
    const double s = kBackOvershoot;
    if (t < 0.5) {
        const double u = 2 * t;
        return u * u * ((s + 1) * u - s) / 2;
    }
    const double u = 2 - 2 * t;
    return 1 - u * u * ((s + 1) * u - s) / 2;
}

// The power alone would end at about 0.999, so 1 is returned outright.
double expoOut(double t) { return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t); }

}  // namespace engine::ease
