#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

// Sound through Web Audio: OGG Vorbis decoded here (not every browser's decodeAudioData takes it), mixed in
// the software mixer and handed to the page's audio node, which asks for blocks of samples. The page opens
// its audio context on the player's first press, as browsers allow; until then the mixer runs silent.
class WebAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;

    WebAudioDevice();
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // The device the page's audio node pulls from, if any.
    static WebAudioDevice* current();

    SoundHandle decode(const std::string& path, const std::string& extension,
                       std::vector<std::uint8_t> bytes) override;
    bool canPlay(const std::string& extension) const override { return extension == "ogg"; }
    int start(SoundHandle sound, double volume, bool loop, double rate = 1) override;
    void setVolume(int channel, double volume) override { mixer_.setVolume(channel, volume); }
    void stop(int channel) override { mixer_.stop(channel); }
    bool isPlaying(int channel) const override { return mixer_.isPlaying(channel); }
    void setPaused(bool paused) override { mixer_.setPaused(paused); }
    bool paused() const override { return mixer_.paused(); }

    // Fills the block the page's audio node asks for: `frames` interleaved stereo frames.
    const float* mix(int frames);

    // A sound started, for the harness's `dump state`.
    struct Start {
        std::string path;
        double volume;
        bool loop;
    };
    // Keeps a record of every start from now on (a scripted run).
    void recordStarts() { recording_ = true; }
    // The starts since the previous call.
    std::vector<Start> takeStarts() { return std::exchange(starts_, {}); }

private:
    SoftwareMixer mixer_{kSampleRate};
    std::vector<float> block_;
    std::vector<std::string> paths_;  // index = handle − 1
    bool recording_ = false;
    std::vector<Start> starts_;
};

}  // namespace engine
