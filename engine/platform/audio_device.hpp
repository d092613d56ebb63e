#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using SoundHandle = std::uint32_t;  // 0 is none

// The sound seam: decoded sounds and channels with their own volume (already multiplied by the master).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Decodes a sound file; may be called from the loader's worker thread. `extension` is "ogg", "wav"...
    virtual SoundHandle decode(const std::string& path, const std::string& extension,
                               std::vector<std::uint8_t> bytes) = 0;
    virtual bool canPlay(const std::string& extension) const = 0;

    // Starts a sound; returns a channel, or -1 when it cannot be played.
    virtual int start(SoundHandle sound, double volume, bool loop) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
};

}  // namespace engine
