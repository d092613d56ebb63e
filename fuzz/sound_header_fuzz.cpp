// The OGG Vorbis (and WAV) headers the loader reads for a sound's playing time. The first byte picks the
// format, so that one corpus holds both.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/sound_duration.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto duration = engine::soundDuration(data[0] % 2 == 0 ? "ogg" : "wav", std::span(data + 1, size - 1));
    if (duration && !(*duration >= 0)) std::abort();
    return 0;
}
