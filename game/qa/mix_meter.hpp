#pragma once

#include <cstddef>
#include <span>

namespace qa {

// Level figures of a stereo mix, in dB relative to full scale; minus infinity for silence.
struct MixFigures {
    double seconds = 0;
    double peak = 0;            // the largest sample, dBFS
    double truePeak = 0;        // the largest value between samples too, 4x oversampled, dBTP
    double rms = 0;             // over every sample of both sides, dBFS (a full-scale sine reads -3)
    double loudness = 0;        // integrated, gated, K-weighted (ITU-R BS.1770), LUFS
    std::size_t fullScale = 0;  // samples at or past full scale
};

MixFigures measureMix(std::span<const float> interleavedStereo, int sampleRate);

}  // namespace qa
