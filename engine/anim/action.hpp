#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animated_float.hpp"

namespace engine {

// What an action may ask of the runner stepping it: whether one of the action's callbacks stopped or replaced
// the runner meanwhile, so that composite actions stop before their next step.
class Runner {
public:
    explicit Runner(const std::uint64_t& generation) : generation_(generation), steppedAt_(generation) {}
    bool stopped() const { return generation_ != steppedAt_; }

private:
    const std::uint64_t& generation_;
    std::uint64_t steppedAt_;
};

// One step of a script. `update` advances it by dt and returns the time left over when it completes within
// this step (0 or more), or a negative number while it still runs. `reset` readies it to run again.
class Action {
public:
    static constexpr double kRunning = -1;

    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    virtual double update(double dt, const Runner& runner) = 0;
    virtual void reset() {}
};

using ActionPtr = std::unique_ptr<Action>;

class Delay final : public Action {
public:
    explicit Delay(double seconds) : seconds_(seconds) {}
    double update(double dt, const Runner& runner) override;
    void reset() override { elapsed_ = 0; }

private:
    double seconds_;
    double elapsed_ = 0;
};

class CallFunction final : public Action {
public:
    explicit CallFunction(std::function<void()> fn) : fn_(std::move(fn)) {}
    double update(double dt, const Runner&) override {
        fn_();
        return dt;
    }

private:
    std::function<void()> fn_;
};

// Tweens a value, stepping it itself so that time left over by the step before carries in exactly.
// Somebody else setting or animating the value ends the action.
class AnimateTo final : public Action {
public:
    AnimateTo(AnimatedFloat& value, double target, double seconds, Ease ease = ease::linear)
        : value_(value), target_(target), seconds_(seconds), ease_(ease) {}
    double update(double dt, const Runner& runner) override;
    void reset() override { started_ = false; }

private:
    AnimatedFloat& value_;
    double target_;
    double seconds_;
    Ease ease_;
    bool started_ = false;
    double from_ = 0;
    double elapsed_ = 0;
    std::uint64_t serial_ = 0;
};

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
    double update(double dt, const Runner& runner) override;
    void reset() override;

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
};

class Parallel final : public Action {
public:
    explicit Parallel(std::vector<ActionPtr> actions);
    double update(double dt, const Runner& runner) override;
    void reset() override;

private:
    std::vector<ActionPtr> actions_;
    std::vector<double> leftover_;
};

// Runs an action `count` times (a negative count: forever).
class Repeat final : public Action {
public:
    Repeat(ActionPtr action, int count) : action_(std::move(action)), count_(count) {}
    double update(double dt, const Runner& runner) override;
    void reset() override;

private:
    ActionPtr action_;
    int count_;
    int done_ = 0;
};

// Builders, so that scripts read like their timelines.
inline ActionPtr delay(double seconds) { return std::make_unique<Delay>(seconds); }
inline ActionPtr call(std::function<void()> fn) { return std::make_unique<CallFunction>(std::move(fn)); }
inline ActionPtr animateTo(AnimatedFloat& value, double target, double seconds, Ease e = ease::linear) {
    return std::make_unique<AnimateTo>(value, target, seconds, e);
}
template <class... A>
ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(steps)), ...);
    return std::make_unique<Sequence>(std::move(list));
}
template <class... A>
ActionPtr parallel(A&&... actions) {
    std::vector<ActionPtr> list;
    (list.push_back(std::forward<A>(actions)), ...);
    return std::make_unique<Parallel>(std::move(list));
}
inline ActionPtr repeat(ActionPtr action, int count) { return std::make_unique<Repeat>(std::move(action), count); }

}  // namespace engine
