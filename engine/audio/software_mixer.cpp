/*
 * Sums the playing voices into a zeroed stereo buffer and passes the result through one limiter.
 * Sounds are only ever appended, so a handle is a place in the list plus one and a voice can point
 * straight at its source. Starting a sound makes a voice with its own position, gain and, for a
 * streamed sound, decoder. An unpaused mix advances the voices and drops those that have run out,
 * so an id can stop playing without a call to stop it.
 */
#include "engine/audio/software_mixer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/audio/sound_duration.hpp"

namespace engine {
namespace {
// Enough voices for the busiest battle before the list first grows.
constexpr std::size_t kReservedVoices = 64;

float gainOf(double volume) { return static_cast<float>(std::clamp(volume, 0.0, 1.0)); }
}  // namespace

SoftwareMixer::SoftwareMixer(int sampleRate) : sampleRate_(sampleRate), limiter_(sampleRate) {
    voices_.reserve(kReservedVoices);
}

bool SoftwareMixer::streams(std::span<const std::uint8_t> vorbis) {
    // A file whose length cannot be read counts as 0 seconds, so it is not streamed.
    return soundDuration("ogg", vorbis).value_or(0) > kStreamedAfterSeconds;
}

SoundHandle SoftwareMixer::add(PcmSound sound) {
    const bool usable = (sound.channels == 1 || sound.channels == 2) && sound.sampleRate > 0 &&
                        sound.samples.size() >= static_cast<std::size_t>(sound.channels);
    if (!usable) return 0;
    sounds_.push_back({std::move(sound), {}});
    return static_cast<SoundHandle>(sounds_.size());
}

SoundHandle SoftwareMixer::addStream(std::vector<std::uint8_t> vorbis) {
    // Opened only to check the bytes and learn their rate and channels; each voice opens a decoder
    // of its own, so copies of one sound keep separate places.
    VorbisStream probe;
    if (!probe.open(vorbis) || probe.sampleRate() <= 0) return 0;
    sounds_.push_back({{probe.sampleRate(), probe.channels(), {}}, std::move(vorbis)});
    return static_cast<SoundHandle>(sounds_.size());
}

int SoftwareMixer::start(SoundHandle sound, double volume, bool loop, double rate) {
    // Written as !(rate > 0) so that NaN is refused too. Ids run out at INT_MAX instead of
    // overflowing.
    if (sound == 0 || sound > sounds_.size() || nextId_ == INT_MAX || !(rate > 0)) return -1;
    const Source& source = sounds_[sound - 1];
    std::unique_ptr<Stream> stream;
    if (!source.vorbis.empty()) {
        stream = std::make_unique<Stream>();
        if (!stream->open(source.vorbis)) return -1;
    }
    const float gain = gainOf(volume);
    // A 22050 Hz sound at rate 1 in a 44100 Hz mix steps 0.5 frames, so every second output frame
    // is interpolated.
    const double step = rate * static_cast<double>(source.pcm.sampleRate) / sampleRate_;
    voices_.push_back({nextId_, &source, 0.0, step, gain, gain, loop, std::move(stream)});
    return nextId_++;
}

// The pointer holds only until a voice is next added or removed.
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
    if (voice.stream) return renderStream(voice, out, frames);
    const PcmSound& pcm = voice.sound->pcm;
    const std::size_t channels = static_cast<std::size_t>(pcm.channels);
    const std::size_t length = pcm.samples.size() / channels;
    const float* data = pcm.samples.data();
    const float gainStep = (voice.target - voice.gain) / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
        if (voice.position >= static_cast<double>(length)) {
            if (!voice.loop) return false;
            // The overshoot is kept so the loop stays in time: with 100 frames, position 100.5
            // becomes 0.5, not 0.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The frame after the last is the first again for a loop, silence for a one-shot.
        std::size_t next = index + 1;
        const bool pastEnd = next >= length;
        if (pastEnd) next = 0;
        const float nextWeight = pastEnd && !voice.loop ? 0.0f : fraction;
        // Counting from f + 1 brings the block's last frame to the target, where the next block's
        // ramp begins.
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
    // A one-shot that ends exactly with the block is dropped now; a loop past its end wraps at the
    // next mix.
    return voice.loop || voice.position < static_cast<double>(length);
}

bool SoftwareMixer::Stream::open(std::span<const std::uint8_t> vorbis) { return decoder_.open(vorbis); }

// Decodes forward until the held window covers the index, which must not lie before first_. The
// pointer holds only until a later call refills the window.
const float* SoftwareMixer::Stream::frame(std::size_t index) {
    const auto width = static_cast<std::size_t>(channels());
    while (index >= first_ + held_) {
        if (ended_) return nullptr;
        // The last frame held stays: it is the one before the next, which a slow step may come back to.
        if (held_ > 1) {
            // With frames 0 to 1023 held, frame 1023 moves to slot 0, first_ becomes 1023 and the
            // read asks for 1023 more.
            std::memcpy(frames_.data(), frames_.data() + (held_ - 1) * width, width * sizeof(float));
            first_ += held_ - 1;
            held_ = 1;
        }
        const int got = decoder_.read(frames_.data() + held_ * width, kBlock - static_cast<int>(held_));
        if (got <= 0) {
            ended_ = true;
            length_ = first_ + held_;
            continue;
        }
        if (first_ == 0 && held_ == 0) std::memcpy(head_.data(), frames_.data(), width * sizeof(float));
        held_ += static_cast<std::size_t>(got);
    }
    return frames_.data() + (index - first_) * width;
}

bool SoftwareMixer::Stream::restart() {
    if (!decoder_.rewind()) return false;
    // The length stays known, since the caller wraps its position by it after this call.
    first_ = held_ = 0;
    ended_ = false;
    return true;
}

// The same steps as a sound decoded whole, frame for frame, so that the two give the same samples.
bool SoftwareMixer::renderStream(Voice& voice, float* out, int frames) {
    Stream& stream = *voice.stream;
    const bool stereo = stream.channels() == 2;
    const float gainStep = (voice.target - voice.gain) / static_cast<float>(frames);
    for (int f = 0; f < frames; ++f) {
        auto index = static_cast<std::size_t>(voice.position);
        const float* at = stream.frame(index);
        if (!at) {
            // An empty pass ends here: fmod by a length of 0 would make the position NaN.
            if (!voice.loop || stream.length() == 0 || !stream.restart()) return false;
            voice.position = std::fmod(voice.position, static_cast<double>(stream.length()));
            index = static_cast<std::size_t>(voice.position);
            if (!(at = stream.frame(index))) return false;
        }
        // Copied before the next frame is fetched, as that may refill the buffer this points into.
        const float a[2] = {at[0], at[stereo ? 1 : 0]};
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The frame after the last is the first again for a loop, silence for a one-shot.
        const float* next = stream.frame(index + 1);
        const bool pastEnd = next == nullptr;
        // A loop blends into its first frame without rewinding yet; for a one-shot the weight
        // below is 0.
        if (pastEnd) next = stream.head();
        const float b[2] = {next[0], next[stereo ? 1 : 0]};
        const float nextWeight = pastEnd && !voice.loop ? 0.0f : fraction;
        const float gain = voice.gain + gainStep * static_cast<float>(f + 1);
        for (int side = 0; side < 2; ++side)
            out[2 * f + side] += gain * (a[side] * (1 - fraction) + b[side] * nextWeight);
        voice.position += voice.step;
    }
    voice.gain = voice.target;
    return voice.loop || stream.frame(static_cast<std::size_t>(voice.position)) != nullptr;
}

void SoftwareMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * frames, 0.0f);
    // Leaving before the limiter keeps the frames in its delay line for when the mix resumes.
    if (paused_) return;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        int copies = 1;
        // Counts only later voices, so a sound's first voice finds the full number: for A, B, A
        // the counts are 2, 1, 1.
        for (std::size_t j = i + 1; j < voices_.size(); ++j) copies += voices_[j].sound == voices_[i].sound;
        mostCopies_ = std::max(mostCopies_, copies);
    }
    std::erase_if(voices_, [&](Voice& voice) { return !render(voice, out, frames); });
    // Runs even with no voices left, so the delayed end of the last sound still comes out.
    limiter_.process(out, frames);
}

}  // namespace engine
