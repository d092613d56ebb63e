#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/pcm_sound.hpp"

struct stb_vorbis;

namespace engine {

// Decodes a whole OGG Vorbis file: mono stays mono, anything wider is mixed down to stereo. False (and
// `out` untouched) when the bytes are not Vorbis or hold no samples.
bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out);

// The same decode in steps, for a thread that must not stop for a whole file (the browser's one thread):
// open, decode some frames at a time until the stream ends, take the sound.
class VorbisDecoder {
public:
    VorbisDecoder() = default;
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    // False when the bytes are not Vorbis. The bytes must outlive the decoder.
    bool open(std::span<const std::uint8_t> bytes);
    // Decodes up to `frames` more frames; true once the stream has ended.
    bool decode(int frames);
    // The whole sound, once the stream has ended; false when it held no samples.
    bool take(PcmSound& out);

private:
    stb_vorbis* vorbis_ = nullptr;
    PcmSound sound_;
    bool ended_ = false;
};

}  // namespace engine
