#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/limiter.hpp"
#include "engine/platform/audio_device.hpp"

struct Mix_Chunk;

namespace engine {

// SDL_mixer at 44.1 kHz stereo, 16-bit. When no audio device opens, nothing plays and the game goes on.
// Channels play at half their volume, so that sums of up to twice full scale survive SDL_mixer's clipping;
// the mix is brought back up and through a limiter before it reaches the device.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 32;
    // The first channels are kept for loops, so a busy battle never leaves the music without one.
    static constexpr int kLoopChannels = 2;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool opened() const { return opened_; }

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
    // SDL_mixer's post-mix hook, on the audio thread.
    static void limitOutput(void* device, std::uint8_t* stream, int bytes);

    // The mixer channel behind an id, or -1 once the channel has gone to a later sound.
    int mixerChannel(int channel) const;
    int freeChannel(int first, int last) const;
    // The chunk at the pitch step nearest `rate`, made on its first use; SDL_mixer plays at one rate only.
    Mix_Chunk* atRate(SoundHandle sound, Mix_Chunk* chunk, double rate);

    bool opened_ = false;
    // Chunk decoders the mixer has, as lower-case file extensions; fixed once open, so read without a lock.
    std::vector<std::string> extensions_;
    mutable std::mutex chunksMutex_;
    std::vector<Mix_Chunk*> chunks_;
    struct Variant {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    // Keyed by sound and pitch step; the main thread's alone.
    std::map<std::pair<SoundHandle, int>, Variant> variants_;
    std::array<int, kChannels> generations_{};
    bool paused_ = false;
    // The audio thread's alone once the device is open.
    Limiter limiter_{kSampleRate};
};

}  // namespace engine
