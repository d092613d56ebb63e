#include "engine/anim/script.hpp"

#include <algorithm>

namespace engine {
namespace {
const Script* steppingRunner = nullptr;
std::uint64_t steppingGeneration = 0;
}  // namespace

bool Script::currentStopped() { return steppingRunner && steppingRunner->generation_ != steppingGeneration; }

bool Action::runnerStopped() { return Script::currentStopped(); }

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
    const Script* outerRunner = steppingRunner;
    const std::uint64_t outerGeneration = steppingGeneration;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Action* a = running_[i].action;
        if (!a) continue;
        steppingRunner = this;
        steppingGeneration = generation_;
        if (a->update(dt) >= 0 && i < running_.size() && running_[i].action == a) running_[i].action = nullptr;
    }
    steppingRunner = outerRunner;
    steppingGeneration = outerGeneration;
    // Owned actions are destroyed only here, after none of them is running any more.
    std::erase_if(running_, [](const Running& r) { return r.action == nullptr; });
}

}  // namespace engine
