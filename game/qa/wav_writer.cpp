/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the little-endian samples, and
 * then writes it out in one go.
 */
#include "qa/wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace qa {

bool writeWav(const std::string& path, std::span<const float> stereo, int sampleRate) {
    // Each float becomes two bytes: 1000 floats, or 500 stereo frames, give 2000 data bytes.
    const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto little = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    tag("RIFF");
    // The RIFF size counts what follows this field: 36 more header bytes and the samples.
    little(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    little(16, 4);
    little(1, 2);  // PCM
    little(2, 2);  // stereo
    little(rate, 4);
    // Bytes per second, at four bytes a stereo frame: 44100 Hz gives 176400.
    little(rate * 4, 4);
    little(4, 2);
    little(16, 2);
    tag("data");
    little(dataBytes, 4);
    for (const float sample : stereo) {
        // Clamping before scaling keeps the result inside 16 bits: 1.5 gives 32767 and -1.5 gives
        // -32767.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        little(static_cast<std::uint16_t>(value), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Flushing first lets a failed open, write or flush show in the result.
    return static_cast<bool>(file.flush());
}

}  // namespace qa
