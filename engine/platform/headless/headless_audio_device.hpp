#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio_device.hpp"

namespace engine {

class SoftwareMixer;

// No device: every start and every volume change is recorded for tests and the QA harness. A one-shot
// plays for its real duration (read from its headers, else 1 s); a loop plays until stopped. On request
// the same starts, volumes and stops also drive a SoftwareMixer into a buffer, to listen to a run's mix.
class HeadlessAudioDevice final : public AudioDevice {
public:
    struct StartRecord {
        std::string_view path;  // held by the device
        double volume;
        bool loop;
        double time;
        int channel;
        double rate;
    };
    struct VolumeRecord {
        std::string_view path;
        int channel;
        double volume;
        double time;
    };

    HeadlessAudioDevice();
    ~HeadlessAudioDevice() override;

    SoundHandle decode(const std::string& path, const std::string& extension,
                       std::vector<std::uint8_t> bytes) override;
    bool canPlay(const std::string& extension) const override;
    int start(SoundHandle sound, double volume, bool loop, double rate = 1) override;
    void setVolume(int channel, double volume) override;
    void stop(int channel) override;
    bool isPlaying(int channel) const override;
    void advance(double dt) override;
    void setPaused(bool paused) override;
    bool paused() const override { return paused_; }

    // From now on, OGG sounds go to a mixer as well (decoded, or the long ones decoded as they play) and every
    // frame's time is mixed, at `sampleRate`, into `mixed()`. Call it before the sounds are decoded: a plain
    // run decodes nothing.
    void startMixing(int sampleRate = 44100);
    bool mixing() const { return mixer_ != nullptr; }
    int mixRate() const { return mixRate_; }
    // Interleaved stereo, everything mixed since startMixing.
    const std::vector<float>& mixed() const { return mixed_; }
    // The most voices of one sound mixed at once since the previous call.
    int takeMostCopies();

    // Stamps records and times sounds by this clock (the engine's time) instead of the summed frame times
    // that Audio::update passes on.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double time() const { return clock_ ? clock_() : elapsed_; }

    // Everything so far; a channel id is the index of its start.
    const std::vector<StartRecord>& starts() const { return starts_; }
    const std::vector<VolumeRecord>& volumeChanges() const { return volumeChanges_; }
    // What came since the previous call of the same function.
    std::span<const StartRecord> newStarts();
    std::span<const VolumeRecord> newVolumeChanges();

    // Room for `count` more starts and volume changes than recorded so far, so that a measured stretch of
    // play allocates nothing for its records.
    void reserveRecords(std::size_t count);

    // The volume a channel plays at now.
    double volume(int channel) const;
    // The duration the device gives a decoded sound.
    double duration(SoundHandle sound) const;

private:
    struct Decoded {
        std::string path;
        double duration;
        SoundHandle pcm;  // the mixer's, 0 when not mixing
    };
    struct Voice {
        double volume;
        double startTime;
        double duration;
        bool loop;
        bool stopped;
        int mixerChannel;
    };
    const Voice* voice(int channel) const;

    // Decoding runs on the loader's worker; a deque keeps the paths' addresses for the records.
    mutable std::mutex decodedMutex_;
    std::deque<Decoded> decoded_;
    std::vector<Voice> voices_;
    std::vector<StartRecord> starts_;
    std::vector<VolumeRecord> volumeChanges_;
    std::size_t startsRead_ = 0;
    std::size_t volumeChangesRead_ = 0;
    std::function<double()> clock_;
    double elapsed_ = 0;
    bool paused_ = false;
    // Guarded by decodedMutex_ too: the worker adds sounds while frames mix.
    std::unique_ptr<SoftwareMixer> mixer_;
    int mixRate_ = 0;
    std::vector<float> mixed_;
};

}  // namespace engine
