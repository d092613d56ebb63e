/*
 * Runs a scene tree: an update pass starts and updates an entity's components, then walks down
 * into its children, while hooks may change both lists. Removed components leave empty slots that
 * are compacted when the outermost pass ends, and the child cursor is adjusted as links change.
 * What is removed goes to the tree's graveyard, or stays with the entity until it gets one, and
 * updateTree empties the graveyard after the pass.
 */
#include "engine/core/entity.hpp"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

int nextEntityId = 1;

}  // namespace

Graveyard::~Graveyard() { flush(); }

void Graveyard::bury(std::unique_ptr<Component> component) {
    if (component) components_.push_back(std::move(component));
}

void Graveyard::bury(std::unique_ptr<Entity> entity) {
    if (entity) entities_.push_back(std::move(entity));
}

void Graveyard::flush() {
    // Destructors may let go of further objects; keep going until none are left.
    while (!entities_.empty() || !components_.empty()) {
        // Moved to a local first, so that a destructor that buries more adds to the member list
        // and not to the one being cleared.
        auto e = std::move(entities_);
        entities_.clear();
        e.clear();
        auto c = std::move(components_);
        components_.clear();
        c.clear();
    }
}

void updateTree(Entity& root, double dt) {
    root.update(dt);
    if (Graveyard* graveyard = root.graveyard()) graveyard->flush();
}

Entity::Entity() : id_(nextEntityId++) {}

Entity::~Entity() {
    detach();
    while (firstChild_) unlinkChild(*firstChild_);
    // Components go with their entity; no hooks run, their destructors release what they hold.
    components_.clear();
    retired_.clear();
}

Component& Entity::addComponent(std::unique_ptr<Component> component) {
    assert(component);
    if (Component* existing = findKind(component->kind())) remove(*existing);
    Component& ref = *component;
    ref.owner_ = this;
    // Cached before the component joins the list, since findKind compares kind_ and does not call
    // kind().
    ref.kind_ = ref.kind();
    components_.push_back(std::move(component));
    ref.onAdded();
    return ref;
}

std::unique_ptr<Component> Entity::release(Component& component) {
    for (auto& slot : components_) {
        if (slot.get() != &component || component.removed_) continue;
        // Set before the hook, so that a second removal from inside onRemoved finds nothing to do.
        component.removed_ = true;
        component.onRemoved();
        std::unique_ptr<Component> owned = std::move(slot);
        owned->owner_ = nullptr;
        owned->removed_ = false;
        owned->started_ = false;
        // During a pass the emptied slot stays, so the indices update is using do not shift.
        if (componentPass_ > 0)
            componentsDirty_ = true;
        else
            compactComponents();
        return owned;
    }
    return nullptr;
}

void Entity::remove(Component& component) {
    if (auto owned = release(component)) {
        // release cleared this flag; update reads it again after onStart to skip a component that
        // removed itself.
        owned->removed_ = true;
        if (graveyard_)
            graveyard_->bury(std::move(owned));
        else
            retired_.push_back(std::move(owned));
    }
}

void Entity::setGraveyard(Graveyard& graveyard) {
    graveyard_ = &graveyard;
    for (auto& c : retired_) graveyard.bury(std::move(c));
    retired_.clear();
    // A child already on this graveyard has its whole subtree on it.
    for (Entity* c = firstChild_; c; c = c->next_)
        if (c->graveyard_ != &graveyard) c->setGraveyard(graveyard);
}

void Entity::compactComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return !c; });
    componentsDirty_ = false;
}

int Entity::childCount() const {
    int n = 0;
    for (Entity* c = firstChild_; c; c = c->next_) ++n;
    return n;
}

void Entity::addChild(Entity& child, bool append) {
    assert(&child != this && !child.isAncestorOf(*this));
    // Leaves the child's prev_ and next_ null, so each branch below sets only the link on its
    // inner side.
    child.detach();
    child.parent_ = this;
    if (graveyard_ && child.graveyard_ != graveyard_) child.setGraveyard(*graveyard_);
    if (append) {
        child.prev_ = lastChild_;
        if (lastChild_)
            lastChild_->next_ = &child;
        else
            firstChild_ = &child;
        lastChild_ = &child;
        // Appended while this entity's children are being updated: visited in the same pass.
        if (iterating_ && !iterNext_) iterNext_ = &child;
    } else {
        child.next_ = firstChild_;
        if (firstChild_)
            firstChild_->prev_ = &child;
        else
            lastChild_ = &child;
        // iterNext_ is left alone: a child put in front while the children are being updated waits
        // for the next pass.
        firstChild_ = &child;
    }
}

void Entity::removeChild(Entity& child) {
    if (child.parent_ == this) unlinkChild(child);
}

void Entity::detach() {
    if (parent_) parent_->unlinkChild(*this);
}

void Entity::unlinkChild(Entity& child) {
    // With children A, B and C, if A's update detaches B, the cursor moves from B to C.
    if (iterNext_ == &child) iterNext_ = child.next_;
    if (child.prev_)
        child.prev_->next_ = child.next_;
    else
        firstChild_ = child.next_;
    if (child.next_)
        child.next_->prev_ = child.prev_;
    else
        lastChild_ = child.prev_;
    child.prev_ = child.next_ = nullptr;
    child.parent_ = nullptr;
}

bool Entity::isAncestorOf(const Entity& other) const {
    for (const Entity* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Entity::update(double dt) {
    ++componentPass_;
    // Index loop: components added during the pass are updated in it too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c || c->removed_) continue;
        if (!c->started_) {
            c->started_ = true;
            c->onStart();
            // remove leaves removed_ set, but release clears it, so the slot is compared as well.
            if (c->removed_ || components_[i].get() != c) continue;
        }
        c->onUpdate(dt);
    }
    if (--componentPass_ == 0 && componentsDirty_) compactComponents();

    // A nested pass of the same entity is not expected; keep the outer cursor if it ever happens.
    Entity* savedNext = iterNext_;
    bool savedIterating = iterating_;
    iterating_ = true;
    for (Entity* c = firstChild_; c;) {
        iterNext_ = c->next_;
        c->update(dt);
        // Read back from the cursor, not from c, which its own update may have detached or
        // destroyed.
        c = iterNext_;
    }
    iterating_ = savedIterating;
    iterNext_ = savedNext;
}

}  // namespace engine
