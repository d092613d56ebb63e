/*
 * Plays frames from one fractional position, which updates advance and wrap. Drawing and hit
 * testing both pick their texture through frame(), so presses match the picture shown.
 */
#include "engine/display/movie_sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/draw_context.hpp"

namespace engine {

MovieSprite::MovieSprite(std::string name, std::vector<const Texture*> frames)
    : name_(std::move(name)), frames_(std::move(frames)) {}

void MovieSprite::rewind() { position_ = 0; }

int MovieSprite::frame() const {
    if (frames_.empty()) return 0;
    const int n = frameCount();
    // With 4 frames, position 0.6 gives floor(2.4) = 2. The clamp matters when a tiny negative
    // position wraps, by rounding, to exactly 1.
    return std::clamp(static_cast<int>(std::floor(position_ * n)), 0, n - 1);
}

std::optional<Rect> MovieSprite::hitArea() const {
    if (frames_.empty()) return std::nullopt;
    const Texture& t = *frames_[frame()];
    if (t.width <= 0 || t.height <= 0) return std::nullopt;
    return Rect{0, 0, static_cast<double>(t.width), static_cast<double>(t.height)};
}

void MovieSprite::draw(DrawContext& context, const Affine& world, double worldAlpha) const {
    if (frames_.empty()) return;
    const Texture& t = *frames_[frame()];
    const Rect whole{0, 0, static_cast<double>(t.width), static_cast<double>(t.height)};
    context.drawImage(t, whole, whole, world, worldAlpha);
}

void MovieSprite::onUpdate(double dt) {
    Sprite::onUpdate(dt);
    if (paused || frames_.empty()) return;
    position_ += dt * speed;
    // A negative speed plays backwards: −0.25 wraps to 0.75.
    if (position_ >= 1 || position_ < 0) {
        // However many passes a long frame spans, listeners hear one: a pool must not get an effect back twice.
        position_ -= std::floor(position_);
        // Emitted after the wrap, so a listener's rewind() is not overwritten.
        looped.emit();
    }
}

}  // namespace engine
