/*
 * Connects one listener to each signal named in a table and counts its emissions by row number.
 * The dump reads the same rows, so a count always appears under its own event's name.
 */
#include "qa/tutorial_event_counter.hpp"
#include "tutorial/tutorial_events.hpp"

#include <nlohmann/json.hpp>

namespace qa {
namespace {

struct NamedEvent {
    const char* name;
    engine::Signal<> TutorialEvents::*signal;
};

// Must have as many rows as kEvents, since the row number also indexes counts_ and connections_.
const std::array<NamedEvent, 5> kNamedEvents = {{
    {"eventHurtEnemy", &TutorialEvents::eventHurtEnemy},
    {"eventSkillOn", &TutorialEvents::eventSkillOn},
    {"eventEnterAngar", &TutorialEvents::eventEnterAngar},
    {"eventUpgradeTank", &TutorialEvents::eventUpgradeTank},
    {"eventBackToGame", &TutorialEvents::eventBackToGame},
}};

}  // namespace

TutorialEventCounter::TutorialEventCounter(TutorialEvents& events) {
    for (std::size_t i = 0; i < kNamedEvents.size(); ++i) {
        // The index is captured by value, because the signal fires long after the loop has ended.
        connections_[i] = (events.*kNamedEvents[i].signal).connect([this, i] { ++counts_[i]; });
    }
}

nlohmann::ordered_json TutorialEventCounter::dump() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kNamedEvents.size(); ++i) out[kNamedEvents[i].name] = counts_[i];
    return out;
}

}  // namespace qa
