#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// A one-shot stopped here is not free yet: the next update finds it no longer playing and recycles
// it.
void Playback::stop() {
    if (audio_ && channel_ >= 0) audio_->device().stop(channel_);
    channel_ = -1;
}

bool Playback::isPlaying() const { return audio_ && channel_ >= 0 && audio_->device().isPlaying(channel_); }

Playback& Sound::play(double volume) { return audio_->start(*this, volume, false); }

Playback& Sound::loop(double volume) { return audio_->start(*this, volume, true); }

Playback& Audio::start(const Sound& sound, double volume, bool loop) {
    double rate = 1;
    bool merged = false;
    if (!loop) {
        auto it = std::find_if(startedThisFrame_.begin(), startedThisFrame_.end(),
                               [&](const auto& entry) { return entry.first == sound.handle(); });
        if (it == startedThisFrame_.end()) {
            if (startedThisFrame_.capacity() == 0) startedThisFrame_.reserve(32);
            it = startedThisFrame_.insert(startedThisFrame_.end(), {sound.handle(), 0});
        }
        merged = ++it->second > kStartsPerFrame;
        rate = 1 + kPitchSpread * (2 * variation_.next() - 1);
        // Centred a spread below the given level: a sound at full volume has no room above it.
        const double db = kLevelSpreadDb * (2 * variation_.next() - 1) - kLevelSpreadDb;
        volume *= std::pow(10.0, db / 20);
    }
    Playback* playback;
    if (free_.empty()) {
        playback = &playbacks_.emplace_back();
        // Every playback may come back to the free list; reserving here keeps recycling allocation-free.
        if (free_.capacity() < playbacks_.size()) free_.reserve(2 * playbacks_.size());
    } else {
        playback = free_.back();
        free_.pop_back();
    }
    playback->audio_ = this;
    playback->loop_ = loop;
    playback->free_ = false;
    playback->path_ = sound.path();
    playback->volume = volume;
    playback->pushed_ = std::clamp(volume * masterVolume, 0.0, 1.0);
    // Silent (time played ahead) or not, the variation is drawn the same, so what is heard after is too.
    playback->channel_ = merged || silent_ ? -1 : device_.start(sound.handle(), playback->pushed_, loop, rate);
    return *playback;
}

void Audio::push(Playback& playback) {
    const double heard = std::clamp(playback.volume * masterVolume, 0.0, 1.0);
    if (heard == playback.pushed_) return;
    playback.pushed_ = heard;
    device_.setVolume(playback.channel_, heard);
}

void Audio::update(double dt) {
    startedThisFrame_.clear();
    device_.advance(dt);
    masterVolume.update(dt);
    for (Playback& playback : playbacks_) {
        if (playback.free_) continue;
        if (!playback.isPlaying()) {
            playback.channel_ = -1;
            // A loop stays with the game that holds it, even once stopped.
            if (!playback.loop_) {
                playback.free_ = true;
                free_.push_back(&playback);
            }
            continue;
        }
        playback.volume.update(dt);
        push(playback);
    }
}

}  // namespace engine
