// A whole OGG Vorbis file as the mixer's decoder reads it (the browser's sounds): whatever the bytes, it
// decodes or refuses, within the memory that the file could fill.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/vorbis_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PcmSound sound;
    if (!engine::decodeVorbis(std::span(data, size), sound)) return 0;
    if (sound.sampleRate <= 0 || (sound.channels != 1 && sound.channels != 2) || sound.samples.empty() ||
        sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0)
        std::abort();
    return 0;
}
