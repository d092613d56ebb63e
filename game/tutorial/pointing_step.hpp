#pragma once

#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "tutorial/guide_step.hpp"
#include "tutorial/tutorial_events.hpp"

// A step that points the finger at what to do and waits for the tutorial event that reports it. Events that
// come before the finger shows are not counted.
class PointingStep : public GuideStep {
public:
    std::unique_ptr<engine::Entity> finger;
    engine::Connection connection;

    void onAdded() override;

protected:
    struct Pointer {
        engine::Point at;
        // Seconds from the start of the show.
        double after;
        engine::Signal<> TutorialEvents::*event;
    };

    PointingStep(TutorialHost& tutorialManager, std::string_view textPath, engine::Point textAt,
                 const Pointer& pointer);

    // Takes one emission of the event; true when it completes the step.
    virtual bool countEvent() { return true; }

private:
    void onEvent();

    Pointer pointer_;
};
