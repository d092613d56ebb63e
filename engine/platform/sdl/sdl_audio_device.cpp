#include "engine/platform/sdl/sdl_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {
namespace {

struct DecoderExtension {
    std::string_view decoder;
    std::string_view extension;
};
constexpr DecoderExtension kDecoderExtensions[] = {
    {"OGG", "ogg"},   {"WAVE", "wav"}, {"MP3", "mp3"},   {"FLAC", "flac"},
    {"OPUS", "opus"}, {"VOC", "voc"},  {"AIFF", "aiff"}, {"AIFF", "aif"},
};

constexpr int kMaxGeneration = INT_MAX / SdlAudioDevice::kChannels;
// What each channel is turned down by before SDL_mixer sums (and clips) them; the hook brings it back.
constexpr double kHeadroom = 0.5;
// Frames the hook converts at a time, so it needs no allocation.
constexpr int kLimitBlock = 512;

// Pitches are played in steps of this share, so a sound needs only a few resampled copies.
constexpr double kRateStep = 0.01;

int mixerVolume(double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * kHeadroom * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_OGG);
    // No changes allowed: SDL converts to what the hardware takes, and the hook always sees 16-bit stereo.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        // SDL's audio stays up: quitting it waits for its device-watching thread, 100 ms on a machine without
        // a sound card, and it costs nothing idle until the process ends.
        Mix_Quit();
        return;
    }
    opened_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_SetPostMix(&SdlAudioDevice::limitOutput, this);
    for (int i = 0; i < Mix_GetNumChunkDecoders(); ++i) {
        const std::string_view decoder = Mix_GetChunkDecoder(i);
        for (const auto& known : kDecoderExtensions)
            if (known.decoder == decoder) extensions_.emplace_back(known.extension);
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [key, variant] : variants_) Mix_FreeChunk(variant.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundHandle SdlAudioDevice::decode(const std::string&, const std::string&, std::vector<std::uint8_t> bytes) {
    Mix_Chunk* chunk = nullptr;
    if (opened_) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!chunk) return 0;
    }
    std::lock_guard lock(chunksMutex_);
    chunks_.push_back(chunk);
    return static_cast<SoundHandle>(chunks_.size());
}

bool SdlAudioDevice::canPlay(const std::string& extension) const {
    // Without a device nothing plays, so any encoding serves.
    return !opened_ || std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
}

int SdlAudioDevice::freeChannel(int first, int last) const {
    for (int c = first; c < last; ++c)
        if (!Mix_Playing(c)) return c;
    return -1;
}

Mix_Chunk* SdlAudioDevice::atRate(SoundHandle sound, Mix_Chunk* chunk, double rate) {
    const int step = static_cast<int>(std::lround((rate - 1) / kRateStep));
    if (step == 0 || !(rate > 0)) return chunk;
    Variant& variant = variants_[{sound, step}];
    if (variant.chunk) return variant.chunk;
    // The device was opened as 16-bit stereo and SDL_mixer converts every chunk to it.
    const auto* source = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / (2 * sizeof(std::int16_t));
    if (frames < 2) return chunk;
    const double stepRate = 1 + step * kRateStep;
    const auto length = static_cast<std::size_t>(static_cast<double>(frames) / stepRate);
    variant.samples.resize(2 * length);
    for (std::size_t f = 0; f < length; ++f) {
        const double at = static_cast<double>(f) * stepRate;
        const auto index = static_cast<std::size_t>(at);
        const std::size_t next = std::min(index + 1, frames - 1);
        const double fraction = at - static_cast<double>(index);
        for (std::size_t side = 0; side < 2; ++side)
            variant.samples[2 * f + side] = static_cast<std::int16_t>(
                std::lround(source[2 * index + side] * (1 - fraction) + source[2 * next + side] * fraction));
    }
    variant.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(variant.samples.data()),
                                      static_cast<Uint32>(variant.samples.size() * sizeof(std::int16_t)));
    return variant.chunk ? variant.chunk : chunk;
}

int SdlAudioDevice::start(SoundHandle sound, double volume, bool loop, double rate) {
    Mix_Chunk* chunk = nullptr;
    {
        std::lock_guard lock(chunksMutex_);
        if (sound == 0 || sound > chunks_.size()) return -1;
        chunk = chunks_[sound - 1];
    }
    if (!chunk) return -1;
    chunk = atRate(sound, chunk, rate);
    // A one-shot finds no channel in a crowded moment and is dropped; it never takes a playing one.
    int channel = loop ? freeChannel(0, kChannels) : freeChannel(kLoopChannels, kChannels);
    if (channel < 0) return -1;
    // The volume is set before the sound starts, so its first samples are not heard at a stale volume; a
    // sound started while paused is silent until the pause reaches its channel.
    Mix_Volume(channel, paused_ ? 0 : mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    if (paused_) {
        Mix_Pause(channel);
        Mix_Volume(channel, mixerVolume(volume));
    }
    int& generation = generations_[static_cast<std::size_t>(channel)];
    generation = generation == kMaxGeneration - 1 ? 0 : generation + 1;
    return generation * kChannels + channel;
}

int SdlAudioDevice::mixerChannel(int channel) const {
    if (channel < 0) return -1;
    const int mixer = channel % kChannels;
    return generations_[static_cast<std::size_t>(mixer)] == channel / kChannels ? mixer : -1;
}

void SdlAudioDevice::setVolume(int channel, double volume) {
    const int mixer = mixerChannel(channel);
    if (mixer >= 0) Mix_Volume(mixer, mixerVolume(volume));
}

void SdlAudioDevice::stop(int channel) {
    const int mixer = mixerChannel(channel);
    if (mixer >= 0) Mix_HaltChannel(mixer);
}

bool SdlAudioDevice::isPlaying(int channel) const {
    const int mixer = mixerChannel(channel);
    return mixer >= 0 && Mix_Playing(mixer) != 0;
}

void SdlAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    if (!opened_) return;
    // A paused channel counts as playing, so nothing is recycled meanwhile and each resumes in place.
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlAudioDevice::limitOutput(void* device, std::uint8_t* stream, int bytes) {
    Limiter& limiter = static_cast<SdlAudioDevice*>(device)->limiter_;
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    float block[2 * kLimitBlock];
    constexpr float kIn = static_cast<float>(1 / (kHeadroom * 32768));
    for (int first = 0; first < frames; first += kLimitBlock) {
        const int count = std::min(kLimitBlock, frames - first);
        std::int16_t* at = samples + 2 * first;
        for (int i = 0; i < 2 * count; ++i) block[i] = static_cast<float>(at[i]) * kIn;
        limiter.process(block, count);
        // The limiter's ceiling keeps every value inside the 16-bit range.
        for (int i = 0; i < 2 * count; ++i) at[i] = static_cast<std::int16_t>(std::lround(block[i] * 32767.0f));
    }
}

}  // namespace engine
