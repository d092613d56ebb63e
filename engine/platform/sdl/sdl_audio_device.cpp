#include "engine/platform/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include "engine/audio/vorbis_decoder.hpp"

namespace engine {

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBlockFrames;
    wanted.callback = &SdlAudioDevice::feed;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: the mixer writes float stereo at its own rate, and SDL converts to what the
    // hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // On failure SDL's audio stays up: quitting it waits for its device-watching thread, 100 ms on a machine
    // without a sound card, and it costs nothing idle until the process ends.
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened()) return;
    // Waits for the callback in progress, so the mixer outlives it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundHandle SdlAudioDevice::decode(const std::string&, const std::string& extension,
                                   std::vector<std::uint8_t> bytes) {
    if (!opened()) {
        std::lock_guard lock(mutex_);
        return ++unplayed_;
    }
    if (extension != "ogg") return 0;
    if (SoftwareMixer::streams(bytes)) {
        std::lock_guard lock(mutex_);
        return mixer_.addStream(std::move(bytes));
    }
    // Off the lock: the audio thread goes on meanwhile.
    PcmSound pcm;
    if (!decodeVorbis(bytes, pcm)) return 0;
    std::lock_guard lock(mutex_);
    return mixer_.add(std::move(pcm));
}

bool SdlAudioDevice::canPlay(const std::string& extension) const {
    // Without a device nothing plays, so any encoding serves.
    return !opened() || extension == "ogg";
}

int SdlAudioDevice::start(SoundHandle sound, double volume, bool loop, double rate) {
    if (!opened()) return -1;
    std::lock_guard lock(mutex_);
    return mixer_.start(sound, volume, loop, rate);
}

void SdlAudioDevice::setVolume(int channel, double volume) {
    std::lock_guard lock(mutex_);
    mixer_.setVolume(channel, volume);
}

void SdlAudioDevice::stop(int channel) {
    std::lock_guard lock(mutex_);
    mixer_.stop(channel);
}

bool SdlAudioDevice::isPlaying(int channel) const {
    std::lock_guard lock(mutex_);
    return mixer_.isPlaying(channel);
}

void SdlAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    std::lock_guard lock(mutex_);
    mixer_.setPaused(paused);
}

void SdlAudioDevice::feed(void* device, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlAudioDevice*>(device);
    std::lock_guard lock(self.mutex_);
    self.mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
