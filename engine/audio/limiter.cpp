#include "engine/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kLookaheadSeconds = 0.0015;
constexpr double kReleaseSeconds = 0.12;
constexpr double kUnity = 1 - 1e-4;
}  // namespace

Limiter::Limiter(int sampleRate)
    : lookahead_(std::max(2, static_cast<int>(std::lround(kLookaheadSeconds * sampleRate)))),
      release_(1 - std::exp(-1.0 / (kReleaseSeconds * sampleRate))),
      delayed_(static_cast<std::size_t>(2 * lookahead_), 0.0f),
      needed_(static_cast<std::size_t>(lookahead_), 1.0f),
      envelope_(static_cast<std::size_t>(lookahead_), 1.0f),
      envelopeSum_(lookahead_) {}

// The gain a frame needs is held for the look-ahead (the minimum over the window) and then averaged over
// the same window: the mean of values that are all at most a peak's need has reached it by the time that
// peak leaves the delay line, and it gets there as a ramp, not a step.
void Limiter::process(float* samples, int frames) {
    const auto size = static_cast<std::size_t>(lookahead_);
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + 2 * f;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const auto at = static_cast<std::size_t>(at_);
        needed_[at] = peak > kCeiling ? kCeiling / peak : 1.0f;
        const float held = *std::min_element(needed_.begin(), needed_.end());
        released_ = std::min<double>(held, released_ + (1 - released_) * release_);
        // The release only nears 1; snapping there gives quiet passages back bit for bit.
        if (released_ > kUnity) released_ = 1;

        envelopeSum_ += static_cast<double>(static_cast<float>(released_)) - envelope_[at];
        envelope_[at] = static_cast<float>(released_);
        const double mean = envelopeSum_ / static_cast<double>(size);
        smoothed_ = mean > kUnity ? 1.0f : static_cast<float>(mean);

        // The oldest frame in the ring leaves now, scaled; the new one takes its place.
        const std::size_t oldest = (at + 1) % size;
        const float left = delayed_[2 * oldest], right = delayed_[2 * oldest + 1];
        delayed_[2 * at] = frame[0];
        delayed_[2 * at + 1] = frame[1];
        frame[0] = std::clamp(left * smoothed_, -kCeiling, kCeiling);
        frame[1] = std::clamp(right * smoothed_, -kCeiling, kCeiling);
        at_ = static_cast<int>(oldest);
    }
}

}  // namespace engine
