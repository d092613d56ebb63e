#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Entity;

// Components removed during a frame, and entities their owners let go of (an outgoing scene), wait here until
// the update pass or the event that let go of them is over and it is safe to destroy them. Each engine keeps
// its own, so one run's frame never destroys what another run let go of.
class Graveyard {
public:
    Graveyard() = default;
    Graveyard(const Graveyard&) = delete;
    Graveyard& operator=(const Graveyard&) = delete;
    ~Graveyard();

    void bury(std::unique_ptr<Component> component);
    void bury(std::unique_ptr<Entity> entity);
    // Destroys everything buried, and whatever those destructors bury in turn.
    void flush();

private:
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Entity>> entities_;
};

// A node of the scene tree. Parent and child links do not own: whoever makes an entity owns it, and its
// destructor unlinks it from its parent and its children. An entity owns its components.
class Entity {
public:
    Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity();

    int id() const { return id_; }

    // Components ---------------------------------------------------------------------------------------
    // Adds a component; one of the same kind is removed first (its onRemoved runs) and the new one is
    // appended. onAdded runs at once, even off the tree.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        addComponent(std::move(owned));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component);

    // Finds the component of T's kind, if it is a T.
    template <class T>
    T* get() const {
        return dynamic_cast<T*>(findKind(T::componentKind()));
    }
    // Inline: every hit test and every sprite lookup asks it of each entity it passes.
    Component* findKind(ComponentKind kind) const {
        for (const auto& c : components_)
            if (c && !c->removed_ && c->kind_ == kind) return c.get();
        return nullptr;
    }

    // Removes a component (onRemoved runs); it is destroyed after the current frame, so a component may
    // remove itself from inside its own hooks. Until the entity has been in a tree with a graveyard (a tree
    // a test updates by itself), it keeps what it removed until it joins one or is destroyed.
    void remove(Component& component);
    template <class T>
    void remove() {
        if (Component* c = findKind(T::componentKind())) remove(*c);
    }
    // Takes a component out (onRemoved runs) and hands its ownership back to the caller.
    std::unique_ptr<Component> release(Component& component);

    template <class F>
    void forEachComponent(F&& f) const {
        for (const auto& c : components_)
            if (c && !c->removed_) f(*c);
    }

    // Tree ---------------------------------------------------------------------------------------------
    Entity* parent() const { return parent_; }
    Entity* firstChild() const { return firstChild_; }
    Entity* lastChild() const { return lastChild_; }
    Entity* next() const { return next_; }
    Entity* prev() const { return prev_; }
    int childCount() const;

    // Attaches a child (taken from its old parent first), as the last child or, on request, the first.
    // Attaching runs no hooks.
    void addChild(Entity& child, bool append = true);
    void removeChild(Entity& child);
    // Detaches this entity from its parent, if any.
    void detach();
    bool isAncestorOf(const Entity& other) const;

    // Where this entity's removed components go: its tree's, learnt when it is attached (an engine gives its
    // root one) and kept when it is detached.
    Graveyard* graveyard() const { return graveyard_; }
    void setGraveyard(Graveyard& graveyard);

    template <class F>
    void forEachChild(F&& f) const {
        for (Entity* c = firstChild_; c; c = c->next_) f(*c);
    }

    // Runs every component's update (components in added order) and then each child's, depth first. Safe
    // against attaching, detaching and destroying entities during the pass.
    void update(double dt);

private:
    void unlinkChild(Entity& child);
    void compactComponents();

    int id_;
    Entity* parent_ = nullptr;
    Entity* firstChild_ = nullptr;
    Entity* lastChild_ = nullptr;
    Entity* prev_ = nullptr;
    Entity* next_ = nullptr;
    // The next child this entity's running update pass will visit; kept right when children leave or
    // join during the pass.
    Entity* iterNext_ = nullptr;
    bool iterating_ = false;
    int componentPass_ = 0;
    bool componentsDirty_ = false;
    Graveyard* graveyard_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Component>> retired_;
};

// Runs one update pass from the root and then destroys what was removed during it.
void updateTree(Entity& root, double dt);

}  // namespace engine
