/*
 * Implements the sample-level tools that the sound generators combine: oscillators and envelopes
 * are pure functions of phase or time, while the filters carry state from one sample to the next.
 * A generator fills a buffer, finish sets its level and mono wraps it as one-channel Pcm.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

// `seconds` must not be negative, as the result is unsigned.
std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

double noteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

double sine(double phase) { return std::sin(2 * kPi * phase); }

// Rises from -1 at phase 0 to 1 at 0.5 and back; floor makes negative phases wrap correctly too.
double triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

double softSaw(double phase) {
    double s = 0;
    for (int k = 1; k <= 7; ++k) s += std::sin(2 * kPi * phase * k) / k * (1.0 - (k - 1) / 8.0);
    return s * 0.55;
}

double decay(double t, double seconds) { return t < 0 ? 0 : std::exp(-6.9 * t / seconds); }

// An `attack` of 0 skips the ramp, so nothing is divided by zero.
double pluck(double t, double attack, double release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return decay(t - attack, release);
}

void OnePole::setCutoff(double cutoff) { a_ = 1 - std::exp(-2 * kPi * cutoff / kSampleRate); }

// Advances the state, so call this or highpass once per sample, not both.
double OnePole::lowpass(double x) {
    y_ += a_ * (x - y_);
    return y_;
}

// Leaves the sample history alone, so the cutoff can be swept while a sound runs.
void Biquad::setLowpass(double cutoff, double q) {
    double w = 2 * kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate;
    double alpha = std::sin(w) / (2 * q);
    double cosw = std::cos(w);
    double a0 = 1 + alpha;
    b0_ = (1 - cosw) / 2 / a0;
    b1_ = (1 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
}

double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void finish(std::vector<float>& samples, double peak, double fadeOutSeconds) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    // A silent buffer stays silent instead of dividing by zero.
    double gain = top > 0 ? peak / top : 0;
    std::size_t fade = std::min(samples.size(), samplesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double g = gain;
        std::size_t fromEnd = samples.size() - i;
        // With a fade of 4 samples, the last three are scaled by 3/4, 2/4 and 1/4.
        if (fromEnd < fade) g *= static_cast<double>(fromEnd) / static_cast<double>(fade);
        samples[i] = static_cast<float>(samples[i] * g);
    }
}

Pcm mono(std::vector<float> samples) {
    Pcm pcm;
    pcm.channels = 1;
    pcm.samples = std::move(samples);
    return pcm;
}

}  // namespace assetgen::synth
