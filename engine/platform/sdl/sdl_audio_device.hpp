#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

// SDL's audio device at 44.1 kHz stereo, fed from its audio thread by the engine's own mixer and limiter, the
// same that the browser plays through and the harness renders with. When no device opens, nothing is decoded
// or played and the game goes on.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    // Frames the audio thread asks for at a time: about 23 ms.
    static constexpr int kBlockFrames = 1024;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool opened() const { return device_ != 0; }

    SoundHandle decode(const std::string& path, const std::string& extension,
                       std::vector<std::uint8_t> bytes) override;
    bool canPlay(const std::string& extension) const override;
    int start(SoundHandle sound, double volume, bool loop, double rate = 1) override;
    void setVolume(int channel, double volume) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void setPaused(bool paused) override;
    bool paused() const override { return paused_; }

private:
    // SDL's callback, on the audio thread.
    static void feed(void* device, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    // The mixer is shared by the loader's worker (decode), the main thread and the audio thread.
    mutable std::mutex mutex_;
    SoftwareMixer mixer_{kSampleRate};
    // Handles given out while there is no device: the sounds exist for the game, and nothing plays them.
    SoundHandle unplayed_ = 0;
    bool paused_ = false;
};

}  // namespace engine
