#include "engine/platform/web/web_audio_device.hpp"

#include <emscripten.h>

#include "engine/audio/vorbis_decoder.hpp"

namespace engine {
namespace {

WebAudioDevice* pulling = nullptr;

}  // namespace

WebAudioDevice::WebAudioDevice() { pulling = this; }

WebAudioDevice::~WebAudioDevice() {
    if (pulling == this) pulling = nullptr;
}

WebAudioDevice* WebAudioDevice::current() { return pulling; }

SoundHandle WebAudioDevice::decode(const std::string&, const std::string& extension,
                                   std::vector<std::uint8_t> bytes) {
    PcmSound sound;
    if (extension != "ogg" || !decodeVorbis(bytes, sound)) return 0;
    return mixer_.add(std::move(sound));
}

int WebAudioDevice::start(SoundHandle sound, double volume, bool loop) { return mixer_.start(sound, volume, loop); }

void WebAudioDevice::setPaused(bool paused) { mixer_.setPaused(paused); }

const float* WebAudioDevice::mix(int frames) {
    block_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_.mix(block_.data(), frames);
    return block_.data();
}

}  // namespace engine

// The page's audio node: a block of interleaved stereo samples, or null while no device exists (silence).
extern "C" EMSCRIPTEN_KEEPALIVE const float* sb_audio_mix(int frames) {
    engine::WebAudioDevice* device = engine::WebAudioDevice::current();
    return device ? device->mix(frames) : nullptr;
}
