#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/software_mixer.hpp"
#include "engine/audio/vorbis_decoder.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

// Sound through Web Audio: OGG Vorbis decoded here (not every browser's decodeAudioData takes it), mixed in
// the software mixer and handed to the page's audio node, which asks for blocks of samples. The page opens
// its audio context on the player's first press, as browsers allow; until then the mixer runs silent. Decoding
// the pack's sounds (the music above all) would hold the one thread for a tenth of a second and more while the
// game loads: an effect is checked as it arrives and decoded in slices between frames, or at once if it is
// started before it is done; the music is not decoded ahead at all, but as it plays.
class WebAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    // Sounds are decoded this many frames at a time.
    static constexpr int kDecodeSlice = 4096;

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

    // Decodes more of the sounds waiting for it for about `milliseconds`; between frames.
    void decodeLater(double milliseconds);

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
    struct Later {
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<VorbisDecoder> decoder;
    };
    // A sound decoded to its end and handed to the mixer.
    void finish(std::map<SoundHandle, Later>::iterator later);

    SoftwareMixer mixer_{kSampleRate};
    std::vector<float> block_;
    // By the device's handle − 1: the mixer's handle (0 while the sound waits to be decoded) and the path.
    std::vector<SoundHandle> mixerHandles_;
    std::vector<std::string> paths_;
    std::map<SoundHandle, Later> later_;  // decoded in the order they came
    bool recording_ = false;
    std::vector<Start> starts_;
};

}  // namespace engine
