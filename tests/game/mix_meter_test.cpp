#include "qa/mix_meter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Both sides alike, `seconds` long, sample i = wave(i).
std::vector<float> stereo(double seconds, const std::function<double(int)>& wave) {
    std::vector<float> out;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i)
        out.insert(out.end(), 2, static_cast<float>(wave(i)));
    return out;
}

double sine(double amplitude, double hz, int i, double phase = 0) {
    return amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate + phase);
}

TEST(MixMeter, ReadsKnownSignalsAsTheStandardsDo) {
    // A 1 kHz sine at -20 dBFS on both sides reads -20 LUFS (BS.1770's calibration), -23 dB RMS.
    const auto tone = stereo(2, [](int i) { return sine(0.1, 1000, i); });
    const qa::MixFigures figures = qa::measureMix(tone, kRate);
    EXPECT_DOUBLE_EQ(figures.seconds, 2);
    EXPECT_NEAR(figures.peak, -20, 0.01);
    EXPECT_NEAR(figures.truePeak, -20, 0.01);
    EXPECT_NEAR(figures.rms, -23.01, 0.01);
    EXPECT_NEAR(figures.loudness, -20, 0.1);
    EXPECT_EQ(figures.fullScale, 0u);

    // Silence after it is gated out of the loudness, not of the RMS: of the 400 ms blocks every 100 ms, the
    // 17 within the tone count and the 3 across its end, with 3/4, 1/2 and 1/4 of its energy.
    auto withPause = tone;
    withPause.resize(2 * tone.size(), 0.0f);
    const qa::MixFigures paused = qa::measureMix(withPause, kRate);
    EXPECT_NEAR(paused.loudness, figures.loudness + 10 * std::log10(18.5 / 20), 0.01);
    EXPECT_NEAR(paused.rms, -26.02, 0.01);

    // A quarter-rate sine sampled 45° off its crests: samples at 0.707, the wave itself at full scale.
    const auto offCrest = stereo(1, [](int i) { return sine(1, kRate / 4.0, i, std::numbers::pi / 4); });
    const qa::MixFigures between = qa::measureMix(offCrest, kRate);
    EXPECT_NEAR(between.peak, -3.01, 0.01);
    EXPECT_NEAR(between.truePeak, 0, 0.3);

    const auto clipped = stereo(0.1, [](int i) { return i % 100 < 50 ? 1.0 : -1.2; });
    EXPECT_EQ(qa::measureMix(clipped, kRate).fullScale, clipped.size());

    const qa::MixFigures silent = qa::measureMix(std::vector<float>(2 * kRate, 0.0f), kRate);
    EXPECT_TRUE(std::isinf(silent.peak) && std::isinf(silent.rms) && std::isinf(silent.loudness));
    EXPECT_TRUE(std::isinf(qa::measureMix(stereo(0.3, [](int i) { return sine(0.5, 440, i); }), kRate).loudness))
        << "loudness needs one 400 ms block";
}

}  // namespace
