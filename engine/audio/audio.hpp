#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/animated_float.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

class Audio;

// One playing sound. Its volume is tweenable; the device hears volume × master volume. A looping
// playback lives as long as the Audio (the game holds it); a one-shot one is reused for a later sound once
// it has finished, so hold it only while it plays.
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
    bool free_ = false;
    // What the device was last told, so an unchanged volume is not pushed again.
    double pushed_ = -1;
    // Assigned on reuse, so it keeps its capacity and a steady battle allocates nothing here.
    std::string path_;
};

// A decoded sound of a pack.
class Sound {
public:
    Sound(Audio& audio, std::string path, SoundHandle handle)
        : audio_(&audio), path_(std::move(path)), handle_(handle) {}
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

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
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AnimatedFloat masterVolume{1};

    // Each one-shot varies its pitch by up to this share and its level by up to kLevelSpreadDb either way,
    // so that a sound heard a hundred times a minute is never twice the same.
    static constexpr double kPitchSpread = 0.04;
    static constexpr double kLevelSpreadDb = 2.0;
    // Copies of one sound started in one frame beyond this are merged into those already started: more
    // identical samples in step only add level, not body.
    static constexpr int kStartsPerFrame = 2;

    // A sound the device cannot start now (no device, every channel busy, merged into the frame's earlier
    // copies) gives a playback that has already finished.
    Playback& start(const Sound& sound, double volume, bool loop);
    // The variation has a stream of its own, so that sounds never shift the game's draws.
    void seedVariation(std::uint64_t seed) { variation_.reseed(seed); }
    // While silent, nothing starts: time played ahead of the clock is not heard.
    void setSilent(bool silent) { silent_ = silent; }
    // Advances the volume tweens, pushes the volumes to the device and recycles finished one-shots.
    void update(double dt);
    AudioDevice& device() { return device_; }

    // Playbacks made so far, live or waiting for reuse: flat in a long battle.
    std::size_t playbackCount() const { return playbacks_.size(); }

private:
    friend class Playback;
    void push(Playback& playback);

    AudioDevice& device_;
    Random variation_{0x50d5eedULL};
    // Sounds started since the last update, with their counts; a handful a frame.
    std::vector<std::pair<SoundHandle, int>> startedThisFrame_;
    bool silent_ = false;
    // Stable addresses: a looping playback is held by the game for the whole run.
    std::deque<Playback> playbacks_;
    std::vector<Playback*> free_;
};

}  // namespace engine
