#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/audio/pcm_sound.hpp"
#include "engine/audio/vorbis_decoder.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

// Mixes sounds into one stereo stream for every backend: the desktop's device, the browser's audio node and
// the harness's offline render. A sound is decoded whole, or, if long (the music), kept as its Vorbis file
// and decoded as it plays. A sound of another sample rate is resampled linearly; mono plays on both sides.
// Not thread-safe: the caller serialises `mix` with the other calls.
class SoftwareMixer {
public:
    // Decoded whole, the music would be tens of megabytes of samples; an effect is a second or two.
    static constexpr double kStreamedAfterSeconds = 10;
    // Whether a Vorbis file is long enough to be played from its bytes (addStream) instead of decoded whole.
    static bool streams(std::span<const std::uint8_t> vorbis);

    explicit SoftwareMixer(int sampleRate = 44100);

    // 0 for a sound with no frames.
    SoundHandle add(PcmSound sound);
    // A Vorbis file that each channel playing it decodes as it goes; 0 when the bytes are not Vorbis.
    SoundHandle addStream(std::vector<std::uint8_t> vorbis);
    // A channel id, or -1 for an unknown handle. Ids are never reused. `rate` above 1 plays faster and higher.
    int start(SoundHandle sound, double volume, bool loop, double rate = 1);
    // A change is ramped over the next `mix`, so it does not click. Unknown or finished ids are ignored.
    void setVolume(int channel, double volume);
    void stop(int channel);
    bool isPlaying(int channel) const;

    // While paused, `mix` gives silence and every channel keeps its place.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Writes `frames` frames: every playing channel summed, each advanced, then the limiter.
    void mix(float* interleavedStereo, int frames);

    int sampleRate() const { return sampleRate_; }
    std::size_t playingCount() const { return voices_.size(); }
    // The most voices of one sound heard at once since the previous call.
    int takeMostCopies() { return std::exchange(mostCopies_, 0); }

private:
    struct Source {
        PcmSound pcm;                      // its rate and channels, and, decoded whole, its samples
        std::vector<std::uint8_t> vorbis;  // or the file it is decoded from as it plays
    };
    // A playing channel's decoder and the frames it has decoded that are still to be played.
    class Stream {
    public:
        bool open(std::span<const std::uint8_t> vorbis);
        int channels() const { return decoder_.channels(); }
        // Frame `index` of the pass, or null when the pass ends before it (its length is known from then on).
        // Frames are asked for in order, and the one before the last asked for stays available.
        const float* frame(std::size_t index);
        // Back to the first frame, for a loop's next pass; false when the decoder cannot go back.
        bool restart();
        std::size_t length() const { return length_; }
        // The first frame, which follows the last one in a loop.
        const float* head() const { return head_.data(); }

    private:
        static constexpr int kBlock = 1024;
        VorbisStream decoder_;
        std::array<float, 2 * kBlock> frames_{};
        std::size_t first_ = 0;  // the pass's frame held at frames_[0]
        std::size_t held_ = 0;
        std::size_t length_ = 0;  // 0 until the decoder has reached the end
        bool ended_ = false;
        std::array<float, 2> head_{};
    };
    struct Voice {
        int id;
        const Source* sound;
        double position;  // in the sound's frames
        double step;      // sound frames per output frame
        float gain;
        float target;
        bool loop;
        std::unique_ptr<Stream> stream;  // for a streamed sound
    };
    Voice* find(int channel);
    // Adds one voice into the output; false once a one-shot has run out.
    static bool render(Voice& voice, float* out, int frames);
    static bool renderStream(Voice& voice, float* out, int frames);

    int sampleRate_;
    // A deque keeps every sound where the voices point at it.
    std::deque<Source> sounds_;
    std::vector<Voice> voices_;
    int nextId_ = 0;
    bool paused_ = false;
    int mostCopies_ = 0;
    Limiter limiter_;
};

}  // namespace engine
