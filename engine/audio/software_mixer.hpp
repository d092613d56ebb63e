#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/audio/pcm_sound.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

// Mixes decoded sounds into one stereo stream, for backends whose output takes finished samples (the
// browser's, an offline render). A sound of another sample rate is resampled linearly; mono plays on both
// sides. Not thread-safe: the caller serialises `mix` with the other calls.
class SoftwareMixer {
public:
    explicit SoftwareMixer(int sampleRate = 44100);

    // 0 for a sound with no frames.
    SoundHandle add(PcmSound sound);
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
    struct Voice {
        int id;
        const PcmSound* sound;
        double position;  // in the sound's frames
        double step;      // sound frames per output frame
        float gain;
        float target;
        bool loop;
    };
    Voice* find(int channel);
    // Adds one voice into the output; false once a one-shot has run out.
    static bool render(Voice& voice, float* out, int frames);

    int sampleRate_;
    // A deque keeps every sound where the voices point at it.
    std::deque<PcmSound> sounds_;
    std::vector<Voice> voices_;
    int nextId_ = 0;
    bool paused_ = false;
    int mostCopies_ = 0;
    Limiter limiter_;
};

}  // namespace engine
