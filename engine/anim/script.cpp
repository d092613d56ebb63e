#include "engine/anim/script.hpp"

#include <algorithm>

namespace engine {

void Script::run(ActionPtr action) {
    Action* raw = action.get();
    running_.push_back({raw, std::move(action)});
}

void Script::run(Action& action) {
    action.reset();
    running_.push_back({&action, nullptr});
}

void Script::stopAll() {
    ++generation_;
    for (auto& r : running_) r.action = nullptr;
}

int Script::runningCount() const {
    return static_cast<int>(
        std::count_if(running_.begin(), running_.end(), [](const Running& r) { return r.action != nullptr; }));
}

void Script::onUpdate(double dt) {
    // Index loop: actions may start others, stop all, or replace this runner from their callbacks.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Action* a = running_[i].action;
        if (!a) continue;
        // A runner replaced by the callback stays alive until the pass is over, so its generation can be read.
        const Runner runner(generation_);
        if (a->update(dt, runner) >= 0 && i < running_.size() && running_[i].action == a)
            running_[i].action = nullptr;
    }
    // Owned actions are destroyed only here, after none of them is running any more.
    std::erase_if(running_, [](const Running& r) { return r.action == nullptr; });
}

}  // namespace engine
