#include "engine/input/pointer_input.hpp"

#include <algorithm>

namespace engine {
namespace {

struct HitSearch {
    double x, y;
    Sprite* found = nullptr;
};

bool search(const Entity& entity, const Affine& parentWorld, HitSearch& hit);

bool searchChildren(const Entity& entity, const Affine& world, HitSearch& hit) {
    for (const Entity* c = entity.lastChild(); c; c = c->prev())
        if (search(*c, world, hit)) return true;
    return false;
}

// Visits in reverse drawing order, each entity after its children, so the first sprite found is the topmost
// and nothing drawn below it is looked at.
bool search(const Entity& entity, const Affine& parentWorld, HitSearch& hit) {
    Sprite* sprite = spriteOf(entity);
    if (!sprite) return searchChildren(entity, parentWorld, hit);
    if (!sprite->visible || !sprite->pointerEnabled) return false;
    const Affine world = parentWorld * sprite->localTransform();
    // A zero scale collapses the sprite and its subtree to nothing that could be under the pointer.
    if (world.determinant() == 0) return false;
    // Presses are clipped exactly in the sprite's own space, even where drawing approximates a rotated clip.
    if (sprite->scissor) {
        const Point local = world.inverse().apply(hit.x, hit.y);
        if (!sprite->scissor->contains(local.x, local.y)) return false;
    }
    if (searchChildren(entity, world, hit)) return true;
    const std::optional<Rect> area = sprite->hitArea();
    if (!area) return false;
    const Point local = world.inverse().apply(hit.x, hit.y);
    if (!area->contains(local.x, local.y)) return false;
    hit.found = sprite;
    return true;
}

// Whether any sprite a press could reach (every sprite on the way to it visible and taking presses) listens to
// this signal.
bool anyListens(const Entity& entity, Signal<const PointerEvent&> Sprite::*signal) {
    if (const Sprite* sprite = spriteOf(entity)) {
        if (!sprite->visible || !sprite->pointerEnabled) return false;
        if ((sprite->*signal).hasListeners()) return true;
    }
    for (const Entity* c = entity.firstChild(); c; c = c->next())
        if (anyListens(*c, signal)) return true;
    return false;
}

Sprite* findIn(const Entity& entity, int id) {
    if (entity.id() == id) return spriteOf(entity);
    for (const Entity* c = entity.firstChild(); c; c = c->next())
        if (Sprite* s = findIn(*c, id)) return s;
    return nullptr;
}

const Entity* childWithId(const Entity& parent, int id) {
    for (const Entity* c = parent.firstChild(); c; c = c->next())
        if (c->id() == id) return c;
    return nullptr;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

PointerInput::PointerInput(Entity& root) : root_(root) {
    // Deep enough for any chain of the game, so that moving the pointer allocates nothing.
    for (auto* ids :
         {&hovered_, &hoveredTrail_, &chain_, &chainTrail_, &changes_, &leavingTrail_, &sending_, &sendingTrail_})
        ids->reserve(32);
}

Sprite* PointerInput::hitTest(double windowX, double windowY) const {
    HitSearch hit{windowX, windowY};
    search(root_, Affine{}, hit);
    return hit.found;
}

std::vector<Sprite*> PointerInput::hitChain(double windowX, double windowY) const {
    std::vector<Sprite*> chain;
    Sprite* hit = hitTest(windowX, windowY);
    if (!hit) return chain;
    chain.push_back(hit);
    for (const Entity* e = hit->owner()->parent(); e; e = e->parent())
        if (Sprite* s = spriteOf(*e)) chain.push_back(s);
    return chain;
}

void PointerInput::collectChain(double windowX, double windowY, std::vector<int>& ids,
                                std::vector<int>& trail) const {
    ids.clear();
    trail.clear();
    Sprite* hit = hitTest(windowX, windowY);
    if (!hit) return;
    for (const Entity* e = hit->owner(); e; e = e->parent()) {
        if (spriteOf(*e)) ids.push_back(e->id());
        trail.push_back(e->id());
    }
    std::reverse(trail.begin(), trail.end());
}

void PointerInput::down(double windowX, double windowY, bool touch) {
    if (touch) touching_ = true;
    collectChain(windowX, windowY, chain_, chainTrail_);
    setHovered(chain_, chainTrail_, windowX, windowY, touch);
    send(Kind::Down, chain_, chainTrail_, windowX, windowY, touch);
}

void PointerInput::move(double windowX, double windowY, bool touch) {
    collectChain(windowX, windowY, chain_, chainTrail_);
    // A finger only hovers while it is down; a mouse always does.
    if (!touch || touching_) setHovered(chain_, chainTrail_, windowX, windowY, touch);
    send(Kind::Move, chain_, chainTrail_, windowX, windowY, touch);
}

void PointerInput::up(double windowX, double windowY, bool touch) {
    // Few sprites listen to releases, often none: then what lies under the pointer is nobody's business yet.
    if (anyListens(root_, &Sprite::pointerUp)) {
        collectChain(windowX, windowY, chain_, chainTrail_);
        send(Kind::Up, chain_, chainTrail_, windowX, windowY, touch);
    }
    if (touch) {
        touching_ = false;
        chain_.clear();
        chainTrail_.clear();
    } else {
        // The up listeners may have changed what lies under the pointer.
        collectChain(windowX, windowY, chain_, chainTrail_);
    }
    setHovered(chain_, chainTrail_, windowX, windowY, touch);
}

void PointerInput::setHovered(const std::vector<int>& ids, const std::vector<int>& trail, double windowX,
                              double windowY, bool touch) {
    const int hitId = ids.empty() ? 0 : ids.front();
    changes_.clear();
    for (int id : hovered_)
        if (!contains(ids, id)) changes_.push_back(id);
    const std::size_t leaving = changes_.size();
    for (int id : ids)
        if (!contains(hovered_, id)) changes_.push_back(id);
    hovered_ = ids;
    leavingTrail_.swap(hoveredTrail_);
    hoveredTrail_ = trail;
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        const bool out = i < leaving;
        emit(out ? &Sprite::pointerOut : &Sprite::pointerIn, changes_[i], hitId,
             out ? leavingTrail_ : hoveredTrail_, windowX, windowY, touch);
    }
}

void PointerInput::send(Kind kind, const std::vector<int>& ids, const std::vector<int>& trail, double windowX,
                        double windowY, bool touch) {
    if (ids.empty()) return;
    Signal<const PointerEvent&> Sprite::*signal = kind == Kind::Down   ? &Sprite::pointerDown
                                                  : kind == Kind::Move ? &Sprite::pointerMove
                                                                       : &Sprite::pointerUp;
    sending_.assign(ids.begin(), ids.end());
    sendingTrail_.assign(trail.begin(), trail.end());
    const int hitId = sending_.front();
    // Indexed rather than iterated: a listener that feeds the pointer again cannot invalidate the loop.
    for (std::size_t i = 0; i < sending_.size(); ++i)
        emit(signal, sending_[i], hitId, sendingTrail_, windowX, windowY, touch);
}

Sprite* PointerInput::findSprite(int entityId, const std::vector<int>& trail) const {
    if (!trail.empty() && trail.front() == root_.id()) {
        const Entity* e = &root_;
        for (std::size_t depth = 1; e; ++depth) {
            if (e->id() == entityId) return spriteOf(*e);
            if (depth == trail.size()) break;
            e = childWithId(*e, trail[depth]);
        }
    }
    return findIn(root_, entityId);
}

void PointerInput::emit(Signal<const PointerEvent&> Sprite::*signal, int entityId, int hitId,
                        const std::vector<int>& trail, double windowX, double windowY, bool touch) {
    Sprite* sprite = findSprite(entityId, trail);
    // Most sprites a press bubbles through listen to nothing: the event would go nowhere.
    if (!sprite || !(sprite->*signal).hasListeners()) return;
    PointerEvent event;
    event.windowX = windowX;
    event.windowY = windowY;
    event.touch = touch;
    // Ids start at 1: a hit id of 0 (the pointer left everything) names no sprite.
    event.hit = hitId == entityId ? sprite : hitId == 0 ? nullptr : findSprite(hitId, trail);
    const Affine world = sprite->worldTransform();
    if (world.determinant() != 0) {
        const Point local = world.inverse().apply(windowX, windowY);
        event.localX = local.x;
        event.localY = local.y;
    }
    (sprite->*signal).emit(event);
}

}  // namespace engine
