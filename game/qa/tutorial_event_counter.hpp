#pragma once

#include <array>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/signal.hpp"

struct TutorialEvents;

namespace qa {

// Counts the emissions of a run's five tutorial events since it was made.
class TutorialEventCounter {
public:
    explicit TutorialEventCounter(TutorialEvents& events);
    // The listeners hold this counter's address.
    TutorialEventCounter(const TutorialEventCounter&) = delete;
    TutorialEventCounter& operator=(const TutorialEventCounter&) = delete;

    // {"eventHurtEnemy": n, ...} in the order the events are declared.
    nlohmann::ordered_json dump() const;

private:
    static constexpr int kEvents = 5;
    std::array<int, kEvents> counts_{};
    std::array<engine::Connection, kEvents> connections_;
};

}  // namespace qa
