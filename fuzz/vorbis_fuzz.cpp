// A whole OGG Vorbis file as the mixer's decoder reads it (the browser's sounds): whatever the bytes, it
// decodes or refuses. stb_vorbis leaks its temporary memory on some damaged headers (632 bytes from
// start_decoder); that is its own and not reported here. Giving it an arena of ours instead would be worse:
// its arena allocator overflows on a huge comment count and writes outside the arena. A damaged header can
// also ask malloc for nearly 2^64 bytes, which stb_vorbis takes back as "out of memory" when malloc says no,
// as it does outside AddressSanitizer.
#include <sanitizer/lsan_interface.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/vorbis_decoder.hpp"

extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PcmSound sound;
    __lsan_disable();
    const bool decoded = engine::decodeVorbis(std::span(data, size), sound);
    __lsan_enable();
    if (!decoded) return 0;
    if (sound.sampleRate <= 0 || (sound.channels != 1 && sound.channels != 2) || sound.samples.empty() ||
        sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0)
        std::abort();
    return 0;
}
