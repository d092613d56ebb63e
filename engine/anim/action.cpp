/*
 * Steps scripts frame by frame without losing time between actions. What one step leaves of its dt
 * goes to the next step of a sequence or the next pass of a repeat, within the same frame. Both
 * ask the runner before going on, because a callback may just have stopped it.
 */
#include "engine/anim/action.hpp"

#include <algorithm>

namespace engine {

double Delay::update(double dt, const Runner&) {
    elapsed_ += dt;
    if (elapsed_ < seconds_) return kRunning;
    // With 0.5 s to wait, 0.49 s elapsed and a dt of 0.02, this hands on 0.01.
    return elapsed_ - seconds_;
}

double AnimateTo::update(double dt, const Runner&) {
    if (!started_) {
        started_ = true;
        from_ = value_.get();
        elapsed_ = 0;
        // Taking the value over cancels whatever behaviour it had, as a new tween would.
        value_.set(from_);
        serial_ = value_.serial();
    }
    // Somebody else took the value: leave it alone and pass the whole dt on.
    if (value_.serial() != serial_) return dt;
    elapsed_ += dt;
    // Also catches a tween of zero seconds before the division below.
    if (elapsed_ >= seconds_) {
        value_.setDriven(target_);
        return elapsed_ - seconds_;
    }
    value_.setDriven(from_ + (target_ - from_) * ease_(elapsed_ / seconds_));
    return kRunning;
}

double Sequence::update(double dt, const Runner& runner) {
    while (index_ < steps_.size()) {
        const double left = steps_[index_]->update(dt, runner);
        if (left < 0) return kRunning;
        ++index_;
        dt = left;
        if (index_ < steps_.size() && runner.stopped()) return kRunning;
    }
    return dt;
}

void Sequence::reset() {
    index_ = 0;
    for (auto& s : steps_) s->reset();
}

Parallel::Parallel(std::vector<ActionPtr> actions)
    : actions_(std::move(actions)), leftover_(actions_.size(), kRunning) {}

double Parallel::update(double dt, const Runner& runner) {
    bool running = false;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A finished child keeps its leftover, so it is not stepped again until reset.
        if (leftover_[i] >= 0) continue;
        leftover_[i] = actions_[i]->update(dt, runner);
        if (leftover_[i] < 0) running = true;
    }
    if (running) return kRunning;
    double left = dt;
    for (double l : leftover_) left = std::min(left, l);
    return left;
}

void Parallel::reset() {
    std::fill(leftover_.begin(), leftover_.end(), kRunning);
    for (auto& a : actions_) a->reset();
}

// With a dt of 0.05 and passes of 0.02 s, two passes finish and the third starts with 0.01.
double Repeat::update(double dt, const Runner& runner) {
    for (;;) {
        const double left = action_->update(dt, runner);
        if (left < 0) return kRunning;
        ++done_;
        if (count_ >= 0 && done_ >= count_) return left;
        if (runner.stopped()) return kRunning;
        action_->reset();
        // A pass that took no time would loop forever within one frame; go on next frame instead.
        if (left >= dt) return kRunning;
        dt = left;
    }
}

void Repeat::reset() {
    done_ = 0;
    action_->reset();
}

}  // namespace engine
