#pragma once

#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Interleaved float samples in [-1, 1].
struct Pcm {
    int channels = 1;
    int sampleRate = kSampleRate;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// OGG Vorbis at the samples' rate. The stream serial number is fixed, so equal input gives equal bytes.
std::vector<unsigned char> encodeOgg(const Pcm& pcm, float quality);

}  // namespace assetgen
