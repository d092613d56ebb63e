#pragma once

#include <vector>

namespace engine {

// A look-ahead peak limiter for an interleaved stereo stream. The gain falls smoothly before a peak
// arrives, so the output never goes past `kCeiling` (1 dB under full scale); a signal that stays under the
// ceiling comes out unchanged, `latency()` frames later. Keeps state from call to call: one stream each.
class Limiter {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS

    explicit Limiter(int sampleRate);

    void process(float* interleavedStereo, int frames);
    // Frames between a sample going in and coming out.
    int latency() const { return lookahead_ - 1; }
    // The gain now applied (1 while nothing is limited).
    float gain() const { return smoothed_; }

private:
    int lookahead_;
    double release_;
    // Rings of `lookahead_` entries: delayed input frames, the gain each frame needs, and the envelope
    // whose running mean is the applied gain.
    std::vector<float> delayed_;
    std::vector<float> needed_;
    std::vector<float> envelope_;
    int at_ = 0;
    // In double: a float release stalls a hair under 1.
    double released_ = 1;
    double envelopeSum_;
    float smoothed_ = 1;
};

}  // namespace engine
