#pragma once

#include <memory>
#include <vector>

#include "engine/anim/action.hpp"
#include "engine/core/entity.hpp"

namespace engine {

// The action runner: runs its actions side by side, each frame. One runner per entity, so adding a new one
// replaces the old and drops whatever it still had pending.
class Script final : public ComponentKindOf<Script> {
public:
    SB_COMPONENT_NAME(Script)

    // Runs an action that the runner then owns.
    void run(ActionPtr action);
    // Runs an action owned elsewhere (a sequence kept for reuse); it starts again from its beginning.
    void run(Action& action);
    void stopAll();
    int runningCount() const;

    void onUpdate(double dt) override;
    void onRemoved() override { stopAll(); }

private:
    struct Running {
        Action* action;
        ActionPtr owned;
    };
    std::vector<Running> running_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
