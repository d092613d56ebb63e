#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/pcm_sound.hpp"

struct stb_vorbis;

namespace engine {

// Decodes a whole OGG Vorbis file: mono stays mono, anything wider is mixed down to stereo. False (and
// `out` untouched) when the bytes are not Vorbis or hold no samples.
bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out);

// A Vorbis file read as it plays: frames come out in order, a few at a time, and the stream can start over.
class VorbisStream {
public:
    VorbisStream() = default;
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // False when the bytes are not Vorbis. The bytes must outlive the stream.
    bool open(std::span<const std::uint8_t> bytes);
    int sampleRate() const { return sampleRate_; }
    // 1 or 2: anything wider is mixed down to stereo.
    int channels() const { return channels_; }
    // Up to `frames` more frames into `out`, interleaved; 0 once the stream has ended.
    int read(float* out, int frames);
    // Back to the first frame, which then comes out exactly as it did the first time.
    bool rewind();
    // The length the last page gives: a hint, since the stream ends where its packets end.
    std::size_t lengthHint() const;

private:
    stb_vorbis* vorbis_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
};

// The same decode in steps, for a thread that must not stop for a whole file (the browser's one thread):
// open, decode some frames at a time until the stream ends, take the sound.
class VorbisDecoder {
public:
    // False when the bytes are not Vorbis. The bytes must outlive the decoder.
    bool open(std::span<const std::uint8_t> bytes);
    // Decodes up to `frames` more frames; true once the stream has ended.
    bool decode(int frames);
    // The whole sound, once the stream has ended; false when it held no samples.
    bool take(PcmSound& out);

private:
    VorbisStream stream_;
    bool opened_ = false;
    PcmSound sound_;
    bool ended_ = false;
};

}  // namespace engine
