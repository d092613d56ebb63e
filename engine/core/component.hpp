#pragma once

namespace engine {

class Entity;

// A kind is the class that declares it; subclasses share their base's kind, so an entity holds at most one
// component per kind (every sprite type is a Sprite, HeroAI and Enemy are both a Unit).
using ComponentKind = const void*;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual ComponentKind kind() const = 0;
    // Class name for scene dumps and diagnostics.
    virtual const char* typeName() const = 0;

    Entity* owner() const { return owner_; }

    virtual void onAdded() {}
    virtual void onStart() {}
    virtual void onUpdate(double /*dt*/) {}
    virtual void onRemoved() {}

private:
    friend class Entity;
    Entity* owner_ = nullptr;
    // kind() read once when added: finding a component by kind is on every hot path.
    ComponentKind kind_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
};

// Base of every class that declares a new component kind: `class Sprite : public ComponentKindOf<Sprite>`.
template <class Self>
class ComponentKindOf : public Component {
public:
    static ComponentKind componentKind() {
        static const char tag = 0;
        return &tag;
    }
    ComponentKind kind() const override { return componentKind(); }
};

}  // namespace engine

// Names a component class for dumps: `SB_COMPONENT_NAME(HeroAI)` inside the class body.
#define SB_COMPONENT_NAME(Name) \
    const char* typeName() const override { return #Name; }
