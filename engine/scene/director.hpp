#pragma once

#include <memory>
#include <optional>

#include "engine/core/entity.hpp"
#include "engine/scene/slide_transition.hpp"

namespace engine {

class Engine;

// The scene stack, as a component. It owns its scenes; each hangs, inside a holder entity whose sprite the
// slide moves, under the director's own root entity, which it attaches as a child of its entity when added.
class Director final : public ComponentKindOf<Director> {
public:
    SB_COMPONENT_NAME(Director)
    // Slides measure the window of `engine`.
    explicit Director(Engine& engine);
    ~Director() override;

    // Replaces the whole stack by `scene`. With a transition both scenes live until the slide ends; the old
    // one is destroyed after the update pass in which it ends. Without one the old scene goes at once
    // (after the current pass).
    void unwindToScene(std::unique_ptr<Entity> scene, std::optional<SlideTransition> transition = {});

    Entity& root() { return *root_; }
    // The newest scene, or null.
    Entity* topScene() const;
    bool isTransitioning() const;

    void onAdded() override;
    void onRemoved() override;
    void onUpdate(double dt) override;

private:
    struct Slot;
    Engine& engine_;
    std::unique_ptr<Entity> root_;
    std::unique_ptr<Slot> current_;
    std::unique_ptr<Slot> outgoing_;
    std::optional<SlideTransition> transition_;
    double elapsed_ = 0;
    double slideDistance_ = 0;
};

}  // namespace engine
