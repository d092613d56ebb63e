#pragma once

#include <cstdint>

#include "engine/anim/ease.hpp"
#include "engine/core/signal.hpp"

namespace engine {

// A tweenable number. Its owner calls update(dt) each frame (a sprite updates its own values). Assigning a
// value cancels the running behaviour; `changed(new, old)` fires whenever the value changes.
class AnimatedFloat {
public:
    explicit AnimatedFloat(double value = 0) : value_(value) {}
    AnimatedFloat(const AnimatedFloat&) = delete;
    AnimatedFloat& operator=(const AnimatedFloat&) = delete;

    double get() const { return value_; }
    operator double() const { return value_; }

    AnimatedFloat& operator=(double value) {
        set(value);
        return *this;
    }
    void set(double value);

    // Tweens from the present value to `target` over `seconds`; the last step sets the target exactly.
    void animateTo(double target, double seconds, Ease ease = ease::linear);
    void animate(double from, double to, double seconds, Ease ease = ease::linear);
    // An endless sine pulse between a and b, starting at a, one full cycle per `period` seconds.
    void pulse(double a, double b, double period);

    bool isAnimating() const { return mode_ != Mode::None; }
    // Most values stand still most frames: that case stays inline, for a sprite updates six values a frame.
    void update(double dt) {
        if (mode_ != Mode::None) step(dt);
    }

    // Counts every change of who drives the value (set, new tween, pulse); action runners use it to see
    // that somebody else took the value over.
    std::uint64_t serial() const { return serial_; }
    // Writes the value on behalf of an action that drives it, emitting `changed` but keeping the serial.
    void setDriven(double value);

    Signal<double, double> changed;

private:
    enum class Mode { None, Tween, Pulse };

    void write(double value);
    void step(double dt);

    double value_;
    Mode mode_ = Mode::None;
    double from_ = 0;
    double to_ = 0;
    double duration_ = 0;
    double elapsed_ = 0;
    Ease ease_ = ease::linear;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
