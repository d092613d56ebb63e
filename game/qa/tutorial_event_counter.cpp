/*
 * Ties each tutorial signal to one slot of the counter's arrays through its index in a single
 * table, so that the listeners made in the constructor and the later dump agree on which count
 * belongs to which name.
 */
#include "qa/tutorial_event_counter.hpp"

#include <nlohmann/json.hpp>

#include "tutorial/tutorial_manager.hpp"

namespace qa {
namespace {

struct NamedEvent {
    const char* name;
    engine::Signal<>* signal;
};

// The order fixes each event's slot, and the length must equal kEvents, because the same index
// also addresses counts_ and connections_.
const std::array<NamedEvent, 5> kNamedEvents = {{
    {"eventHurtEnemy", &TutorialManager::eventHurtEnemy},
    {"eventSkillOn", &TutorialManager::eventSkillOn},
    {"eventEnterAngar", &TutorialManager::eventEnterAngar},
    {"eventUpgradeTank", &TutorialManager::eventUpgradeTank},
    {"eventBackToGame", &TutorialManager::eventBackToGame},
}};

}  // namespace

TutorialEventCounter::TutorialEventCounter() {
    for (std::size_t i = 0; i < kNamedEvents.size(); ++i) {
        // The index is captured by value because the listener outlives the loop.
        connections_[i] = kNamedEvents[i].signal->connect([this, i] { ++counts_[i]; });
    }
}

nlohmann::ordered_json TutorialEventCounter::dump() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kNamedEvents.size(); ++i) out[kNamedEvents[i].name] = counts_[i];
    return out;
}

}  // namespace qa
