#include "engine/audio/vorbis_decoder.hpp"

#include <climits>

// stb_vorbis is a single file: its implementation is compiled here, so the browser build needs no library.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_INTEGER_CONVERSION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out) {
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const int channels = info.channels == 1 ? 1 : 2;
    PcmSound decoded{static_cast<int>(info.sample_rate), channels, {}};
    // The length is a hint from the last page; decoding goes on until the stream ends either way.
    decoded.samples.reserve(static_cast<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis)) *
                            static_cast<std::size_t>(channels));
    float block[4096];
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, block, 4096);
        if (frames <= 0) break;
        decoded.samples.insert(decoded.samples.end(), block, block + frames * channels);
    }
    stb_vorbis_close(vorbis);
    if (decoded.samples.empty() || decoded.sampleRate <= 0) return false;
    out = std::move(decoded);
    return true;
}

}  // namespace engine
