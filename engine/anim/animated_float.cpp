/*
 * Every change of the value goes through write(), which stores it before emitting, so listeners
 * read the new value, and stays silent when nothing changed. Starting a behaviour replaces the one
 * before, raises the serial and restarts the clock; step() then derives each value from the
 * elapsed time, so rounding in the value does not add up.
 */
#include "engine/anim/animated_float.hpp"

#include <cmath>
#include <numbers>

namespace engine {

void AnimatedFloat::write(double value) {
    const double old = value_;
    value_ = value;
    if (value != old) changed.emit(value, old);
}

void AnimatedFloat::set(double value) {
    // Cleared before write(), so a listener that starts a tween from `changed` keeps it.
    mode_ = Mode::None;
    ++serial_;
    write(value);
}

void AnimatedFloat::setDriven(double value) { write(value); }

void AnimatedFloat::animateTo(double target, double seconds, Ease ease) { animate(value_, target, seconds, ease); }

void AnimatedFloat::animate(double from, double to, double seconds, Ease ease) {
    ++serial_;
    mode_ = Mode::Tween;
    from_ = from;
    to_ = to;
    duration_ = seconds;
    elapsed_ = 0;
    ease_ = ease;
    write(from);
}

void AnimatedFloat::pulse(double a, double b, double period) {
    ++serial_;
    mode_ = Mode::Pulse;
    from_ = a;
    to_ = b;
    duration_ = period;
    elapsed_ = 0;
    write(a);
}

void AnimatedFloat::step(double dt) {
    switch (mode_) {
        case Mode::None:
            return;
        case Mode::Tween: {
            elapsed_ += dt;
            if (elapsed_ >= duration_) {
                // Finish before telling listeners, so one of them may start a new behaviour.
                mode_ = Mode::None;
                write(to_);
            } else {
                write(from_ + (to_ - from_) * ease_(elapsed_ / duration_));
            }
            return;
        }
        case Mode::Pulse: {
            elapsed_ = duration_ > 0 ? std::fmod(elapsed_ + dt, duration_) : 0;
            const double phase = duration_ > 0 ? elapsed_ / duration_ : 0;
            // Half a cosine wave: with a period of 2, 0.5 seconds gives phase 0.25 and the
            // midpoint, 1 second gives b.
            write(from_ + (to_ - from_) * (1 - std::cos(2 * std::numbers::pi * phase)) / 2);
            return;
        }
    }
}

}  // namespace engine
