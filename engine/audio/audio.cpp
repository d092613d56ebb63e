#include "engine/audio/audio.hpp"

#include <algorithm>

namespace engine {

void Playback::stop() {
    if (audio_ && channel_ >= 0) audio_->device().stop(channel_);
    channel_ = -1;
}

bool Playback::isPlaying() const { return audio_ && channel_ >= 0 && audio_->device().isPlaying(channel_); }

Playback& Sound::play(double volume) { return audio_->start(*this, volume, false); }

Playback& Sound::loop(double volume) { return audio_->start(*this, volume, true); }

Playback& Audio::start(const Sound& sound, double volume, bool loop) {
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
    playback->channel_ = silent_ ? -1 : device_.start(sound.handle(), playback->pushed_, loop);
    return *playback;
}

void Audio::push(Playback& playback) {
    const double heard = std::clamp(playback.volume * masterVolume, 0.0, 1.0);
    if (heard == playback.pushed_) return;
    playback.pushed_ = heard;
    device_.setVolume(playback.channel_, heard);
}

void Audio::update(double dt) {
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
