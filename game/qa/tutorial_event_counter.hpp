#pragma once

#include <array>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/signal.hpp"

namespace qa {

// Counts the emissions of the five tutorial events since it was made or last reset.
class TutorialEventCounter {
public:
    TutorialEventCounter();
    // The listeners hold this counter's address.
    TutorialEventCounter(const TutorialEventCounter&) = delete;
    TutorialEventCounter& operator=(const TutorialEventCounter&) = delete;

    void reset() { counts_.fill(0); }
    // {"eventHurtEnemy": n, ...} in the order the events are declared.
    nlohmann::ordered_json dump() const;

private:
    static constexpr int kEvents = 5;
    std::array<int, kEvents> counts_{};
    std::array<engine::Connection, kEvents> connections_;
};

}  // namespace qa
