#pragma once

#include <vector>

namespace engine {

// Decoded sound: `channels` samples a frame (1 or 2), interleaved, nominally in [-1, 1].
struct PcmSound {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<float> samples;
};

}  // namespace engine
