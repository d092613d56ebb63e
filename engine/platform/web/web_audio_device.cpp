#include "engine/platform/web/web_audio_device.hpp"

#include <emscripten.h>

#include "engine/audio/vorbis_decoder.hpp"
#include "engine/core/fatal.hpp"

// Once per page: the audio context opens on the player's first press or key (browsers refuse sound before a
// gesture), and a script node pulls blocks from sb_audio_mix. The context is suspended while the page is
// hidden. The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(void, sb_audio_attach, (int sampleRate), {
    if (Module.steelbarrageAudio) return;
    const audio = (Module.steelbarrageAudio = { context: null });
    // Silent while the page is hidden or has lost its graphics (the game stands still then).
    const audible = () => document.visibilityState === "visible" && !(window.steelbarrage && window.steelbarrage.contextLost);
    const open = () => {
        if (!audio.context) {
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            try {
                audio.context = new Context({ sampleRate: sampleRate });
            } catch (error) {
                audio.context = new Context();
            }
            const node = audio.context.createScriptProcessor(2048, 0, 2);
            node.onaudioprocess = (event) => {
                const left = event.outputBuffer.getChannelData(0);
                const right = event.outputBuffer.getChannelData(1);
                const block = Module._sb_audio_mix(left.length);
                if (!block) {
                    left.fill(0);
                    right.fill(0);
                    return;
                }
                const samples = HEAPF32.subarray(block >> 2, (block >> 2) + left.length * 2);
                for (let i = 0; i < left.length; ++i) {
                    left[i] = samples[2 * i];
                    right[i] = samples[2 * i + 1];
                }
            };
            node.connect(audio.context.destination);
            audio.node = node;
        }
        if (audio.context.state === "suspended" && audible()) audio.context.resume().catch(() => {});
    };
    for (const type of ["pointerdown", "touchend", "mousedown", "keydown"])
        window.addEventListener(type, open, { capture: true });
    document.addEventListener("visibilitychange", () => {
        if (!audio.context) return;
        if (audible()) audio.context.resume().catch(() => {});
        else audio.context.suspend().catch(() => {});
    });
});
// clang-format on

namespace engine {
namespace {

WebAudioDevice* pulling = nullptr;

}  // namespace

WebAudioDevice::WebAudioDevice() {
    pulling = this;
    sb_audio_attach(kSampleRate);
}

WebAudioDevice::~WebAudioDevice() {
    if (pulling == this) pulling = nullptr;
}

WebAudioDevice* WebAudioDevice::current() { return pulling; }

SoundHandle WebAudioDevice::decode(const std::string& path, const std::string& extension,
                                   std::vector<std::uint8_t> bytes) {
    if (extension != "ogg") return 0;
    if (SoftwareMixer::streams(bytes)) {
        const SoundHandle streamed = mixer_.addStream(std::move(bytes));
        if (streamed == 0) return 0;
        mixerHandles_.push_back(streamed);
        paths_.push_back(path);
        return static_cast<SoundHandle>(mixerHandles_.size());
    }
    mixerHandles_.push_back(0);
    paths_.push_back(path);
    const auto handle = static_cast<SoundHandle>(mixerHandles_.size());
    Later& waiting = later_[handle];
    waiting.bytes = std::move(bytes);
    waiting.decoder = std::make_unique<VorbisDecoder>();
    // The headers are checked now, so that a file that is no Vorbis fails the load as before.
    if (!waiting.decoder->open(waiting.bytes)) {
        later_.erase(handle);
        mixerHandles_.pop_back();
        paths_.pop_back();
        return 0;
    }
    return handle;
}

void WebAudioDevice::finish(std::map<SoundHandle, Later>::iterator later) {
    while (!later->second.decoder->decode(kDecodeSlice)) {
    }
    PcmSound sound;
    const SoundHandle mixed = later->second.decoder->take(sound) ? mixer_.add(std::move(sound)) : 0;
    if (mixed == 0) fatal("the sound '" + paths_[later->first - 1] + "' does not decode");
    mixerHandles_[later->first - 1] = mixed;
    later_.erase(later);
}

void WebAudioDevice::decodeLater(double milliseconds) {
    const double until = emscripten_get_now() + milliseconds;
    while (!later_.empty() && emscripten_get_now() < until) {
        const auto next = later_.begin();
        if (next->second.decoder->decode(kDecodeSlice)) finish(next);
    }
}

int WebAudioDevice::start(SoundHandle sound, double volume, bool loop, double rate) {
    if (sound == 0 || sound > mixerHandles_.size()) return -1;
    const auto later = later_.find(sound);
    if (later != later_.end()) finish(later);
    const int channel = mixer_.start(mixerHandles_[sound - 1], volume, loop, rate);
    if (recording_ && channel >= 0) starts_.push_back({paths_[sound - 1], volume, loop});
    return channel;
}

const float* WebAudioDevice::mix(int frames) {
    block_.resize(static_cast<std::size_t>(frames) * 2);
    mixer_.mix(block_.data(), frames);
    return block_.data();
}

}  // namespace engine

// Whether the sound is paused now (the application inactive), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int sb_audio_paused() {
    const engine::WebAudioDevice* device = engine::WebAudioDevice::current();
    return device && device->paused() ? 1 : 0;
}

// The page's audio node: a block of interleaved stereo samples, or null while no device exists (silence).
extern "C" EMSCRIPTEN_KEEPALIVE const float* sb_audio_mix(int frames) {
    engine::WebAudioDevice* device = engine::WebAudioDevice::current();
    return device ? device->mix(frames) : nullptr;
}
