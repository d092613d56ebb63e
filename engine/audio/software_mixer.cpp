#include "engine/audio/software_mixer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {
// Enough voices for the busiest battle before the list first grows.
constexpr std::size_t kReservedVoices = 64;

float gainOf(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 1.0)); }
}  // namespace

SoftwareMixer::SoftwareMixer(int sampleRate) : sampleRate_(sampleRate), limiter_(sampleRate) {
    voices_.reserve(kReservedVoices);
}

SoundHandle SoftwareMixer::add(PcmSound sound) {
    const bool usable = (sound.channels == 1 || sound.channels == 2) && sound.sampleRate > 0 &&
                        sound.samples.size() >= static_cast<std::size_t>(sound.channels);
    if (!usable) return 0;
    sounds_.push_back(std::move(sound));
    return static_cast<SoundHandle>(sounds_.size());
}

int SoftwareMixer::start(SoundHandle sound, double volume, bool loop, double rate) {
    if (sound == 0 || sound > sounds_.size() || nextId_ == INT_MAX || !(rate > 0)) return -1;
    const PcmSound& pcm = sounds_[sound - 1];
    const float gain = gainOf(volume);
    const double step = rate * static_cast<double>(pcm.sampleRate) / sampleRate_;
    voices_.push_back({nextId_, &pcm, 0.0, step, gain, gain, loop});
    return nextId_++;
}

SoftwareMixer::Voice* SoftwareMixer::find(int channel) {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == channel; });
    return it == voices_.end() ? nullptr : &*it;
}

void SoftwareMixer::setVolume(int channel, double volume) {
    if (Voice* voice = find(channel)) voice->target = gainOf(volume);
}

void SoftwareMixer::stop(int channel) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == channel; });
}

bool SoftwareMixer::isPlaying(int channel) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == channel; });
}

bool SoftwareMixer::render(Voice& voice, float* out, int frames) {
    const PcmSound& pcm = *voice.sound;
    const std::size_t channels = static_cast<std::size_t>(pcm.channels);
    const std::size_t length = pcm.samples.size() / channels;
    const float* data = pcm.samples.data();
    const float gainStep = (voice.target - voice.gain) / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) return false;
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The frame after the last is the first again for a loop, silence for a one-shot.
        std::size_t next = index + 1;
        const bool pastEnd = next >= length;
        if (pastEnd) next = 0;
        const float nextWeight = pastEnd && !voice.loop ? 0.0f : fraction;
        const float gain = voice.gain + gainStep * static_cast<float>(f + 1);
        for (std::size_t side = 0; side < 2; ++side) {
            const std::size_t c = channels == 1 ? 0 : side;
            const float a = data[index * channels + c];
            const float b = data[next * channels + c];
            out[2 * f + static_cast<int>(side)] += gain * (a * (1 - fraction) + b * nextWeight);
        }
        voice.position += voice.step;
    }
    voice.gain = voice.target;
    return voice.loop || voice.position < static_cast<double>(length);
}

void SoftwareMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * frames, 0.0f);
    if (paused_) return;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        int copies = 1;
        for (std::size_t j = i + 1; j < voices_.size(); ++j) copies += voices_[j].sound == voices_[i].sound;
        mostCopies_ = std::max(mostCopies_, copies);
    }
    std::erase_if(voices_, [&](Voice& voice) { return !render(voice, out, frames); });
    limiter_.process(out, frames);
}

}  // namespace engine
