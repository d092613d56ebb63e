/*
 * Measures the level of an interleaved stereo buffer in one call. A single pass gathers the sample
 * peak, the energy and the full-scale count; the true peak then interpolates between samples, and
 * the loudness filters the signal and gates it in blocks. Work is done on linear amplitudes or
 * energies and turned into decibels at the end, with minus infinity standing for silence.
 */
#include "qa/mix_meter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace qa {
namespace {

constexpr double kSilence = -std::numeric_limits<double>::infinity();

// An amplitude of 1 gives 0 and 0.5 gives about -6.02. Zero is caught before the logarithm.
double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : kSilence; }

// Windowed-sinc interpolation at the three quarter points between two samples: 12 taps each, from five
// samples before to six after.
constexpr int kTaps = 12;
constexpr int kTapsBefore = 5;
using Phases = std::array<std::array<double, kTaps>, 3>;

// Row p holds the taps for the point (p + 1) / 4 of the way from one sample to the next.
Phases interpolationPhases() {
    Phases phases{};
    for (int p = 0; p < 3; ++p) {
        double sum = 0;
        for (int m = 0; m < kTaps; ++m) {
            // The distance from tap m to the wanted point. It is always a quarter, half or three
            // quarters off a whole number, so the sinc never divides by zero, and it stays within
            // 6 either way, inside the window.
            const double d = (p + 1) / 4.0 - (m - kTapsBefore);
            const double sinc = std::sin(std::numbers::pi * d) / (std::numbers::pi * d);
            const double window = 0.5 * (1 + std::cos(std::numbers::pi * d / (kTaps / 2.0)));
            phases[static_cast<std::size_t>(p)][static_cast<std::size_t>(m)] = sinc * window;
            sum += sinc * window;
        }
        // Scaling the taps to a sum of 1 makes a constant signal come out at its own level.
        for (double& tap : phases[static_cast<std::size_t>(p)]) tap /= sum;
    }
    return phases;
}

// Starts from the sample peak, so the result is never below it, and fewer than two frames return
// it unchanged. Frames outside the buffer count as silence; the signed index lets the first frames
// look back before the start.
double truePeakOf(std::span<const float> stereo, double samplePeak) {
    static const Phases phases = interpolationPhases();
    const auto frames = static_cast<std::ptrdiff_t>(stereo.size() / 2);
    double peak = samplePeak;
    for (std::ptrdiff_t f = 0; f + 1 < frames; ++f) {
        for (std::ptrdiff_t side = 0; side < 2; ++side) {
            const auto at = [&](std::ptrdiff_t frame) {
                return frame < 0 || frame >= frames
                           ? 0.0
                           : static_cast<double>(stereo[static_cast<std::size_t>(2 * frame + side)]);
            };
            for (const auto& taps : phases) {
                double value = 0;
                for (int m = 0; m < kTaps; ++m)
                    value += taps[static_cast<std::size_t>(m)] * at(f + m - kTapsBefore);
                peak = std::max(peak, std::fabs(value));
            }
        }
    }
    return peak;
}

// A second-order filter with its coefficients already divided by a0. It remembers the last two
// inputs and outputs, so each channel needs its own instance, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of BS.1770's K-weighting, derived for any sample rate: a high shelf for the head, and a
// high-pass.
Biquad headShelf(int rate) {
    // The shelf leaves the lowest frequencies at gain 1 and raises the highest by vh, about 1.58
    // or 4 dB.
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPass(int rate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1 + k / q + k * k;
    // The numerator sums to zero, so a constant offset in the signal adds nothing to the loudness.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double blockLoudness(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// Mean squares of the K-weighted signal (both sides summed) over 400 ms blocks every 100 ms, then the
// absolute gate at -70 LUFS and the relative one 10 LU under what passed it.
double integratedLoudness(std::span<const float> stereo, int rate) {
    const std::size_t frames = stereo.size() / 2;
    const auto step = static_cast<std::size_t>(rate / 10);
    // At 48000 Hz a step is 4800 frames, so at least 19200 are needed for one block. A step of 0
    // would divide by zero in the loop below.
    if (step == 0 || frames < 4 * step) return kSilence;
    std::vector<double> quarters;  // weighted energy of each 100 ms
    std::array<Biquad, 2> shelves{headShelf(rate), headShelf(rate)}, passes{highPass(rate), highPass(rate)};
    double energy = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t side = 0; side < 2; ++side) {
            const double y = passes[side](shelves[side](stereo[2 * f + side]));
            energy += y * y;
        }
        // A last piece shorter than 100 ms is never pushed and so does not count.
        if ((f + 1) % step == 0) {
            quarters.push_back(energy);
            energy = 0;
        }
    }
    std::vector<double> blocks;
    // Each block overlaps the next by three quarters: one second gives 10 quarters and 7 blocks.
    for (std::size_t b = 0; b + 4 <= quarters.size(); ++b)
        blocks.push_back((quarters[b] + quarters[b + 1] + quarters[b + 2] + quarters[b + 3]) / (4.0 * step));
    // Averages energies, not decibels, over the blocks louder than the threshold, and returns 0
    // when none pass. Zero blocks are skipped before the logarithm.
    const auto gatedMean = [&](double threshold) {
        double sum = 0;
        std::size_t count = 0;
        for (double z : blocks) {
            if (z <= 0 || blockLoudness(z) <= threshold) continue;
            sum += z;
            ++count;
        }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return kSilence;
    // The relative gate never drops below the absolute one: a first mean of -65 would give -75,
    // which is raised to -70.
    const double relative = gatedMean(std::max(-70.0, blockLoudness(absolute) - 10));
    return relative > 0 ? blockLoudness(relative) : kSilence;
}

}  // namespace

MixFigures measureMix(std::span<const float> stereo, int sampleRate) {
    MixFigures figures;
    figures.seconds = sampleRate > 0 ? static_cast<double>(stereo.size() / 2) / sampleRate : 0;
    double peak = 0, squares = 0;
    for (const float sample : stereo) {
        const double magnitude = std::fabs(sample);
        peak = std::max(peak, magnitude);
        squares += magnitude * magnitude;
        if (magnitude >= 1) ++figures.fullScale;
    }
    figures.peak = decibels(peak);
    figures.truePeak = decibels(truePeakOf(stereo, peak));
    // An empty buffer would divide zero by zero here.
    figures.rms = stereo.empty() ? kSilence : decibels(std::sqrt(squares / static_cast<double>(stereo.size())));
    figures.loudness = integratedLoudness(stereo, sampleRate);
    return figures;
}

}  // namespace qa
