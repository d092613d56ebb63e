// A whole OGG Vorbis file as the mixer's decoder reads it: whatever the bytes, it decodes or refuses, and played
// as a stream (the music) it gives the very samples of the whole decode and loops on safely. stb_vorbis leaks its
// temporary memory on some damaged headers (632 bytes from start_decoder); that is its own and not reported here.
// Giving it an arena of ours instead would be worse: its arena allocator overflows on a huge comment count and
// writes outside the arena. A damaged header can also ask malloc for nearly 2^64 bytes, which stb_vorbis takes
// back as "out of memory" when malloc says no, as it does outside AddressSanitizer.
#include <sanitizer/lsan_interface.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/audio/software_mixer.hpp"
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

    // Three passes' worth of output at most, at any sample rate the header gives; far off the mix's own rate
    // a pass is too few or too many output frames to say anything in a short run.
    const double step = sound.sampleRate / 44100.0;
    const double frames = static_cast<double>(sound.samples.size() / static_cast<std::size_t>(sound.channels));
    if (step < 0.1 || step > 10 || frames / step > 200000) return 0;
    const int pass = static_cast<int>(frames / step) + 2;
    engine::SoftwareMixer whole, streamed, looped;
    __lsan_disable();
    whole.start(whole.add(sound), 1, false);
    streamed.start(streamed.addStream(std::vector<std::uint8_t>(data, data + size)), 1, false);
    looped.start(looped.addStream(std::vector<std::uint8_t>(data, data + size)), 1, true);
    std::vector<float> a(2 * static_cast<std::size_t>(pass)), b(a.size()), c(3 * a.size());
    whole.mix(a.data(), pass);
    streamed.mix(b.data(), pass);
    looped.mix(c.data(), 3 * pass);
    __lsan_enable();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) std::abort();
    return 0;
}
