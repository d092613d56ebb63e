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

    // Decodes a sound file; 0 when the bytes do not decode. Thread-safe: the loader's worker calls it.
    // `extension` is "ogg", "wav"...; `path` names the sound in records.
    virtual SoundHandle decode(const std::string& path, const std::string& extension,
                               std::vector<std::uint8_t> bytes) = 0;
    // Whether files of this extension decode here. Thread-safe.
    virtual bool canPlay(const std::string& extension) const = 0;

    // Starts a sound; returns a channel id, or -1 when it cannot be played. An id is never handed out
    // twice, so a stale one (its sound finished and the channel went to another) touches nothing. `rate`
    // plays it faster and higher (above 1) or slower and lower.
    virtual int start(SoundHandle sound, double volume, bool loop, double rate = 1) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual void stop(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;

    // The frame time, once a frame from Audio::update; a device without a clock of its own measures
    // playing time by it.
    virtual void advance(double dt) { (void)dt; }

    // While paused nothing is heard, and every channel, the loops included, resumes where it was.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

}  // namespace engine
