#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Entity;
}
class Session;

// What a step may ask of the tutorial that runs it.
class TutorialHost {
public:
    // The run's session: the pack, the events, the model.
    virtual Session& session() const = 0;
    // The step's action has come: the tutorial moves on.
    virtual void tutorialComplete(engine::Entity& step) = 0;

protected:
    ~TutorialHost() = default;
};

// The kind shared by the six steps, so that a step entity's step is found whichever it is.
class TutorialStep : public engine::ComponentKindOf<TutorialStep> {
public:
    explicit TutorialStep(TutorialHost& tutorialHost) : manager(tutorialHost) {}

    TutorialHost& manager;
};
