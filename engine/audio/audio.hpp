#pragma once

#include <deque>
#include <string>

#include "engine/anim/animated_float.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

class Audio;

// One playing sound. Its volume is tweenable; the device hears volume × master volume.
class Playback {
public:
    AnimatedFloat volume{1};
    void stop();
    bool isPlaying() const;
    bool looping() const { return loop_; }
    const std::string& path() const { return path_; }

private:
    friend class Audio;
    Audio* audio_ = nullptr;
    int channel_ = -1;
    bool loop_ = false;
    std::string path_;
};

// A decoded sound of a pack.
class Sound {
public:
    Sound(Audio& audio, std::string path, SoundHandle handle) : audio_(&audio), path_(std::move(path)), handle_(handle) {}

    Playback& play(double volume = 1);
    Playback& loop(double volume = 1);
    const std::string& path() const { return path_; }
    SoundHandle handle() const { return handle_; }

private:
    Audio* audio_;
    std::string path_;
    SoundHandle handle_;
};

// The mixer side of the engine: starts sounds, keeps each playback's volume × master volume on its channel.
class Audio {
public:
    explicit Audio(AudioDevice& device) : device_(device) {}

    AnimatedFloat masterVolume{1};

    Playback& start(const Sound& sound, double volume, bool loop);
    // Advances the volume tweens and pushes the volumes to the device.
    void update(double dt);
    AudioDevice& device() { return device_; }

private:
    friend class Playback;
    AudioDevice& device_;
    // Stable addresses: a looping playback is held by the game for the whole run.
    std::deque<Playback> playbacks_;
};

}  // namespace engine
