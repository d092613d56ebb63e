#pragma once

#include <cstddef>
#include <vector>

#include "ogg_encoder.hpp"
#include "rng.hpp"

namespace assetgen {

// Small building blocks for the synthesized sounds: oscillators, envelopes and simple filters over
// mono float buffers.
namespace synth {

constexpr double kPi = 3.14159265358979323846;

std::size_t samplesFor(double seconds);
double noteHz(int midiNote);

double sine(double phase);      // phase in cycles
double triangle(double phase);  // band-unlimited; used for soft tones only
double softSaw(double phase);   // a saw with its top harmonics rolled off, less harsh than a raw saw

// Exponential decay reaching about 1/1000 after `seconds`.
double decay(double t, double seconds);
// Attack-decay envelope: a linear rise over `attack`, then an exponential fall.
double pluck(double t, double attack, double release);

class OnePole {
public:
    // Low-pass at cutoff Hz.
    explicit OnePole(double cutoff) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    double lowpass(double x);
    double highpass(double x) { return x - lowpass(x); }

private:
    double a_ = 0, y_ = 0;
};

// A resonant low-pass (the usual biquad), for basses and the sweep of noise bursts.
class Biquad {
public:
    void setLowpass(double cutoff, double q);
    double process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Scales a buffer so that its peak is `peak`, and fades its last milliseconds to zero.
void finish(std::vector<float>& samples, double peak, double fadeOutSeconds = 0.01);
Pcm mono(std::vector<float> samples);

}  // namespace synth
}  // namespace assetgen
