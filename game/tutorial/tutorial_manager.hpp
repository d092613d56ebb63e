#pragma once

#include <memory>
#include <vector>

#include "engine/assets/asset_pack.hpp"
#include "engine/core/component.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "tutorial/tutorial_step.hpp"

namespace engine {
class Script;
}
class Session;

// The tutorial's runner: it queues the six steps and attaches each to its own entity (the battle's tutorial
// layer) after the pause the step asks for. The steps learn of the player's actions through the run's events.
class TutorialManager : public engine::ComponentKindOf<TutorialManager>, public TutorialHost {
public:
    SB_COMPONENT_NAME(TutorialManager)

    explicit TutorialManager(Session& gameRun) : run(gameRun) {}

    Session& session() const override { return run; }

    Session& run;

    // Builds the steps and starts the wait for the first.
    void onAdded() override;
    void onRemoved() override;

    // Attaches the first step of the queue, if any.
    void nextTutorial();
    // A step's action has come: it leaves the queue, and the next follows after its pause; when none is left
    // the tutorial is complete. A step that is no longer queued changes nothing.
    void tutorialComplete(engine::Entity& step) override;

    // The steps not yet completed, in the order they are shown.
    std::vector<engine::Entity*> tutorials;
    // The pauses before the steps, run side by side on the manager's entity.
    engine::Script* script = nullptr;

private:
    // The tutorial's pictures, while it runs.
    engine::PageHold pages_;
    // Every step entity: a completed one still hides after it has left the queue.
    std::vector<std::unique_ptr<engine::Entity>> steps_;
};
