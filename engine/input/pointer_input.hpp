#pragma once

#include <vector>

#include "engine/core/entity.hpp"
#include "engine/display/sprite.hpp"

namespace engine {

// The one pointer (the mouse, or the first finger). Positions arrive in window pixels and are mapped through
// the tree's transforms. A press goes to the topmost visible, pointer-enabled sprite under it (alpha is not
// considered), then to each ancestor entity's sprite in turn. A sprite with pointerEnabled false lets presses
// through, and so does its whole subtree; an invisible subtree takes nothing; a scissor clips presses too.
// Pointer-in and pointer-out follow the chain under the pointer (the hit sprite and its ancestors' sprites):
// a sprite gets pointer-in when it joins that chain and pointer-out when it leaves it. A touch press is a
// pointer-in and its release a pointer-out.
class PointerInput {
public:
    explicit PointerInput(Entity& root);

    void down(double windowX, double windowY, bool touch);
    void move(double windowX, double windowY, bool touch);
    void up(double windowX, double windowY, bool touch);

    // The sprite a press at this point would reach first, or null.
    Sprite* hitTest(double windowX, double windowY) const;
    // That sprite followed by every ancestor's sprite it bubbles to, in order; empty when nothing takes it.
    std::vector<Sprite*> hitChain(double windowX, double windowY) const;

private:
    enum class Kind { Down, Move, Up };

    // The entity ids of hitChain, into a reused buffer, and the trail down to the hit entity.
    void collectChain(double windowX, double windowY, std::vector<int>& ids, std::vector<int>& trail) const;
    // Moves the hover to `ids`: pointer-out for the sprites that leave it, pointer-in for those that join.
    void setHovered(const std::vector<int>& ids, const std::vector<int>& trail, double windowX, double windowY,
                    bool touch);
    void send(Kind kind, const std::vector<int>& ids, const std::vector<int>& trail, double windowX,
              double windowY, bool touch);
    // Listeners may destroy or move entities, so every emission first finds its sprite again by entity id. The
    // trail (the ids from the root down to where the entity was) is only a shortcut: when the tree has
    // changed shape along it, the whole tree is searched.
    Sprite* findSprite(int entityId, const std::vector<int>& trail) const;
    void emit(Signal<const PointerEvent&> Sprite::*signal, int entityId, int hitId, const std::vector<int>& trail,
              double windowX, double windowY, bool touch);

    Entity& root_;
    // Sprites under the pointer now, kept as entity ids so that destroyed ones are never touched.
    std::vector<int> hovered_;
    std::vector<int> hoveredTrail_;
    std::vector<int> chain_;
    std::vector<int> chainTrail_;
    std::vector<int> changes_;
    std::vector<int> leavingTrail_;
    std::vector<int> sending_;
    std::vector<int> sendingTrail_;
    bool touching_ = false;
};

}  // namespace engine
