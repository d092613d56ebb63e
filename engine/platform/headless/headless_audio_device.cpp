/*
 * Simulates sound playback by bookkeeping. Decoding stores a path, a duration and an optional
 * mixer handle; starting a sound turns that entry into a voice and a start record, and whether the
 * voice still plays is worked out from the clock when asked. Decoded entries are shared with the
 * decoding thread under decodedMutex_, while voices and records are kept outside that lock. If
 * startMixing ran before decoding, starts, volumes and stops are passed on to a mixer, and advance
 * appends its output to mixed_.
 */
#include "engine/platform/headless/headless_audio_device.hpp"

#include <cmath>

#include "engine/audio/software_mixer.hpp"
#include "engine/audio/sound_duration.hpp"
#include "engine/audio/vorbis_decoder.hpp"

namespace engine {
namespace {
// A sound whose headers tell nothing counts as this long.
constexpr double kUnknownDuration = 1.0;
// Enough for a long harness run before the records first grow, so a steady battle allocates nothing.
constexpr std::size_t kReservedRecords = 4096;
}  // namespace

HeadlessAudioDevice::HeadlessAudioDevice() {
    voices_.reserve(kReservedRecords);
    starts_.reserve(kReservedRecords);
    volumeChanges_.reserve(kReservedRecords);
}

// Counts from the present sizes, not capacities: with 100 starts recorded, a count of 50
// guarantees room for 150.
void HeadlessAudioDevice::reserveRecords(std::size_t count) {
    voices_.reserve(voices_.size() + count);
    starts_.reserve(starts_.size() + count);
    volumeChanges_.reserve(volumeChanges_.size() + count);
}

// Defined here because the header only forward-declares SoftwareMixer, and unique_ptr needs the
// complete type to delete it.
HeadlessAudioDevice::~HeadlessAudioDevice() = default;

void HeadlessAudioDevice::startMixing(int sampleRate) {
    std::lock_guard lock(decodedMutex_);
    mixer_ = std::make_unique<SoftwareMixer>(sampleRate);
    // A pause set before mixing began lives only in paused_, so the new mixer has to be told.
    mixer_->setPaused(paused_);
    mixRate_ = sampleRate;
}

SoundHandle HeadlessAudioDevice::decode(const std::string& path, const std::string& extension,
                                        std::vector<std::uint8_t> bytes) {
    if (bytes.empty()) return 0;
    const double duration = soundDuration(extension, bytes).value_or(kUnknownDuration);
    // Set before any decode, so reading it here on the worker needs no lock.
    const bool toMix = mixer_ && extension == "ogg";
    // The slow full decode runs before the lock is taken, so a start on another thread need not
    // wait for it.
    const bool streamed = toMix && SoftwareMixer::streams(bytes);
    PcmSound pcm;
    const bool decoded = toMix && !streamed && decodeVorbis(bytes, pcm);
    std::lock_guard lock(decodedMutex_);
    const SoundHandle mixed = streamed  ? mixer_->addStream(std::move(bytes))
                              : decoded ? mixer_->add(std::move(pcm))
                                        : 0;
    decoded_.push_back({path, duration, mixed});
    // Handles are index + 1, so the first sound gets 1 and 0 stays free to mean none.
    return static_cast<SoundHandle>(decoded_.size());
}

bool HeadlessAudioDevice::canPlay(const std::string& extension) const {
    return extension == "ogg" || extension == "wav";
}

int HeadlessAudioDevice::start(SoundHandle sound, double volume, bool loop, double rate) {
    std::string_view path;
    double duration = 0;
    int mixerChannel = -1;
    {
        std::lock_guard lock(decodedMutex_);
        if (sound == 0 || sound > decoded_.size()) return -1;
        const Decoded& decoded = decoded_[sound - 1];
        path = decoded.path;
        // A faster rate shortens the voice: a 3 s sound at rate 1.5 ends after 2 s.
        duration = decoded.duration / rate;
        if (mixer_) mixerChannel = mixer_->start(decoded.pcm, volume, loop, rate);
    }
    // Voices are never removed and each start adds one voice and one record, so this index fits
    // both vectors and is never reused.
    const int channel = static_cast<int>(voices_.size());
    const double now = time();
    voices_.push_back({volume, now, duration, loop, false, mixerChannel});
    starts_.push_back({path, volume, loop, now, channel, rate});
    return channel;
}

const HeadlessAudioDevice::Voice* HeadlessAudioDevice::voice(int channel) const {
    if (channel < 0 || static_cast<std::size_t>(channel) >= voices_.size()) return nullptr;
    return &voices_[static_cast<std::size_t>(channel)];
}

void HeadlessAudioDevice::setVolume(int channel, double volume) {
    if (!isPlaying(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    // Setting the same volume again leaves no record, so volumeChanges_ holds real changes only.
    if (v.volume == volume) return;
    v.volume = volume;
    if (mixer_) mixer_->setVolume(v.mixerChannel, volume);
    volumeChanges_.push_back({starts_[static_cast<std::size_t>(channel)].path, channel, volume, time()});
}

void HeadlessAudioDevice::stop(int channel) {
    if (!isPlaying(channel)) return;
    Voice& v = voices_[static_cast<std::size_t>(channel)];
    v.stopped = true;
    if (mixer_) mixer_->stop(v.mixerChannel);
}

bool HeadlessAudioDevice::isPlaying(int channel) const {
    const Voice* v = voice(channel);
    // Nothing marks a one-shot as finished; it ends once the clock reaches its length. Started at
    // 10 s and lasting 2 s, it plays at 11.9 but not at 12.
    return v && !v->stopped && (v->loop || time() - v->startTime < v->duration);
}

void HeadlessAudioDevice::advance(double dt) {
    elapsed_ += dt;
    if (!mixer_) return;
    // Whole sample frames up to the summed frame time, so rounding never drifts.
    const auto due = static_cast<std::size_t>(std::llround(elapsed_ * mixRate_)) - mixed_.size() / 2;
    if (due == 0) return;
    // Two floats per stereo frame. At 44100 Hz, steps of 0.0001 s make 4 frames, then 5, as the
    // total goes from 4.41 to 8.82.
    mixed_.resize(mixed_.size() + 2 * due);
    std::lock_guard lock(decodedMutex_);
    mixer_->mix(mixed_.data() + mixed_.size() - 2 * due, static_cast<int>(due));
}

int HeadlessAudioDevice::takeMostCopies() {
    std::lock_guard lock(decodedMutex_);
    return mixer_ ? mixer_->takeMostCopies() : 0;
}

void HeadlessAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    std::lock_guard lock(decodedMutex_);
    if (mixer_) mixer_->setPaused(paused);
}

std::span<const HeadlessAudioDevice::StartRecord> HeadlessAudioDevice::newStarts() {
    // The span points into starts_, so use it before the next start, which may reallocate the
    // vector.
    const std::span<const StartRecord> fresh(starts_.data() + startsRead_, starts_.size() - startsRead_);
    startsRead_ = starts_.size();
    return fresh;
}

std::span<const HeadlessAudioDevice::VolumeRecord> HeadlessAudioDevice::newVolumeChanges() {
    const std::span<const VolumeRecord> fresh(volumeChanges_.data() + volumeChangesRead_,
                                              volumeChanges_.size() - volumeChangesRead_);
    volumeChangesRead_ = volumeChanges_.size();
    return fresh;
}

double HeadlessAudioDevice::volume(int channel) const {
    // A stopped or finished channel still reports its last volume; only an unknown id gives 0.
    const Voice* v = voice(channel);
    return v ? v->volume : 0;
}

double HeadlessAudioDevice::duration(SoundHandle sound) const {
    std::lock_guard lock(decodedMutex_);
    // The length at normal speed; the rate is applied per voice in start.
    return sound == 0 || sound > decoded_.size() ? 0 : decoded_[sound - 1].duration;
}

}  // namespace engine
