#include "engine/input/pointer_input.hpp"

#include <algorithm>

namespace engine {
namespace {

struct HitSearch {
    double x, y;
    Sprite* found = nullptr;
};

// Visits in drawing order, so the last sprite found is the topmost.
void search(const Entity& entity, const Affine& parentWorld, HitSearch& hit) {
    Sprite* sprite = spriteOf(entity);
    Affine world = parentWorld;
    if (sprite) {
        if (!sprite->visible || !sprite->pointerEnabled) return;
        world = parentWorld * sprite->localTransform();
        // A zero scale collapses the sprite and its subtree to nothing that could be under the pointer.
        if (world.determinant() == 0) return;
        const Point local = world.inverse().apply(hit.x, hit.y);
        // Presses are clipped exactly in the sprite's own space, even where drawing approximates a rotated clip.
        if (sprite->scissor && !sprite->scissor->contains(local.x, local.y)) return;
        const std::optional<Rect> area = sprite->hitArea();
        if (area && area->contains(local.x, local.y)) hit.found = sprite;
    }
    for (const Entity* c = entity.firstChild(); c; c = c->next()) search(*c, world, hit);
}

Sprite* findIn(const Entity& entity, int id) {
    if (entity.id() == id) return spriteOf(entity);
    for (const Entity* c = entity.firstChild(); c; c = c->next())
        if (Sprite* s = findIn(*c, id)) return s;
    return nullptr;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

PointerInput::PointerInput(Entity& root) : root_(root) {
    // Deep enough for any chain of the game, so that moving the pointer allocates nothing.
    for (auto* ids : {&hovered_, &chain_, &changes_, &sending_}) ids->reserve(32);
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

void PointerInput::collectChain(double windowX, double windowY, std::vector<int>& ids) const {
    ids.clear();
    Sprite* hit = hitTest(windowX, windowY);
    if (!hit) return;
    for (const Entity* e = hit->owner(); e; e = e->parent())
        if (spriteOf(*e)) ids.push_back(e->id());
}

void PointerInput::down(double windowX, double windowY, bool touch) {
    if (touch) touching_ = true;
    collectChain(windowX, windowY, chain_);
    setHovered(chain_, windowX, windowY, touch);
    send(Kind::Down, chain_, windowX, windowY, touch);
}

void PointerInput::move(double windowX, double windowY, bool touch) {
    collectChain(windowX, windowY, chain_);
    // A finger only hovers while it is down; a mouse always does.
    if (!touch || touching_) setHovered(chain_, windowX, windowY, touch);
    send(Kind::Move, chain_, windowX, windowY, touch);
}

void PointerInput::up(double windowX, double windowY, bool touch) {
    collectChain(windowX, windowY, chain_);
    send(Kind::Up, chain_, windowX, windowY, touch);
    if (touch) {
        touching_ = false;
        chain_.clear();
    } else {
        // The up listeners may have changed what lies under the pointer.
        collectChain(windowX, windowY, chain_);
    }
    setHovered(chain_, windowX, windowY, touch);
}

void PointerInput::setHovered(const std::vector<int>& ids, double windowX, double windowY, bool touch) {
    const int hitId = ids.empty() ? 0 : ids.front();
    changes_.clear();
    for (int id : hovered_)
        if (!contains(ids, id)) changes_.push_back(id);
    const std::size_t leaving = changes_.size();
    for (int id : ids)
        if (!contains(hovered_, id)) changes_.push_back(id);
    hovered_ = ids;
    for (std::size_t i = 0; i < changes_.size(); ++i)
        emit(i < leaving ? &Sprite::pointerOut : &Sprite::pointerIn, changes_[i], hitId, windowX, windowY, touch);
}

void PointerInput::send(Kind kind, const std::vector<int>& ids, double windowX, double windowY, bool touch) {
    if (ids.empty()) return;
    Signal<const PointerEvent&> Sprite::*signal = kind == Kind::Down   ? &Sprite::pointerDown
                                                  : kind == Kind::Move ? &Sprite::pointerMove
                                                                       : &Sprite::pointerUp;
    sending_.assign(ids.begin(), ids.end());
    const int hitId = sending_.front();
    // Indexed rather than iterated: a listener that feeds the pointer again cannot invalidate the loop.
    for (std::size_t i = 0; i < sending_.size(); ++i) emit(signal, sending_[i], hitId, windowX, windowY, touch);
}

Sprite* PointerInput::findSprite(int entityId) const { return findIn(root_, entityId); }

void PointerInput::emit(Signal<const PointerEvent&> Sprite::*signal, int entityId, int hitId, double windowX,
                        double windowY, bool touch) {
    Sprite* sprite = findSprite(entityId);
    if (!sprite) return;
    PointerEvent event;
    event.windowX = windowX;
    event.windowY = windowY;
    event.touch = touch;
    event.hit = findSprite(hitId);
    const Affine world = sprite->worldTransform();
    if (world.determinant() != 0) {
        const Point local = world.inverse().apply(windowX, windowY);
        event.localX = local.x;
        event.localY = local.y;
    }
    (sprite->*signal).emit(event);
}

}  // namespace engine
