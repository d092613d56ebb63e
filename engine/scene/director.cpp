#include "engine/scene/director.hpp"

#include <algorithm>

#include "engine/display/sprite.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {

// A scene hangs in a holder whose base sprite the slide moves, so the scene keeps its own sprite (an image at
// 0, 0 on the title screen) untouched.
struct Director::Slot {
    explicit Slot(std::unique_ptr<Entity> s) : holder(std::make_unique<Entity>()), scene(std::move(s)) {
        sprite = &holder->add<Sprite>();
        holder->addChild(*scene);
    }
    // Detached now and destroyed once the running update pass is over.
    static void retire(std::unique_ptr<Slot> slot, Graveyard& graveyard) {
        if (!slot) return;
        slot->holder->detach();
        graveyard.bury(std::move(slot->scene));
        graveyard.bury(std::move(slot->holder));
    }

    std::unique_ptr<Entity> holder;
    std::unique_ptr<Entity> scene;
    Sprite* sprite;
};

Director::Director(Engine& engine) : engine_(engine), root_(std::make_unique<Entity>()) {}

Director::~Director() = default;

void Director::onAdded() { owner()->addChild(*root_); }

void Director::onRemoved() { root_->detach(); }

Entity* Director::topScene() const { return current_ ? current_->scene.get() : nullptr; }

bool Director::isTransitioning() const { return outgoing_ != nullptr; }

void Director::unwindToScene(std::unique_ptr<Entity> scene, std::optional<SlideTransition> transition) {
    if (!scene) return;
    // A slide still running is cut short: its outgoing scene goes at once.
    Slot::retire(std::move(outgoing_), engine_.graveyard());
    auto incoming = std::make_unique<Slot>(std::move(scene));
    root_->addChild(*incoming->holder);
    if (transition && current_) {
        outgoing_ = std::move(current_);
        outgoing_->sprite->y = 0;
        slideDistance_ = engine_.windowHeight();
        incoming->sprite->y = -slideDistance_;
        transition_ = transition;
        elapsed_ = 0;
    } else {
        Slot::retire(std::move(current_), engine_.graveyard());
        transition_.reset();
    }
    current_ = std::move(incoming);
}

void Director::onUpdate(double dt) {
    if (!outgoing_) return;
    elapsed_ += dt;
    const double t = transition_->duration > 0 ? std::min(1.0, elapsed_ / transition_->duration) : 1.0;
    current_->sprite->y = -slideDistance_ * (1 - t);
    outgoing_->sprite->y = slideDistance_ * t;
    if (t >= 1) {
        current_->sprite->y = 0;
        Slot::retire(std::move(outgoing_), engine_.graveyard());
        transition_.reset();
    }
}

}  // namespace engine
