/*
 * Places and fades sprites relative to their ancestors. Each sprite builds its own local matrix on
 * demand, and the world queries walk up through parentSprite(), combining local matrices and
 * alphas at each step. Nothing computed for the world is kept, so a moved ancestor shows in the
 * next query.
 */
#include "engine/display/sprite.hpp"

#include <cmath>

namespace engine {

Sprite& Sprite::setXY(double px, double py) {
    x = px;
    y = py;
    return *this;
}

Sprite& Sprite::setScale(double s) { return setScaleXY(s, s); }

Sprite& Sprite::setScaleXY(double sx, double sy) {
    scaleX = sx;
    scaleY = sy;
    return *this;
}

Sprite& Sprite::setAnchor(double ax, double ay) {
    anchorX = ax;
    anchorY = ay;
    return *this;
}

// Reads the natural size once; a later change of size does not move the anchor.
Sprite& Sprite::centerAnchor() { return setAnchor(naturalWidth() / 2, naturalHeight() / 2); }

Sprite& Sprite::setAlpha(double a) {
    alpha = a;
    return *this;
}

std::optional<Rect> Sprite::hitArea() const {
    const double w = naturalWidth(), h = naturalHeight();
    if (w <= 0 || h <= 0) return std::nullopt;
    return Rect{0, 0, w, h};
}

void Sprite::updateLocal() const {
    const LocalInputs inputs{x, y, scaleX, scaleY, rotation, anchorX, anchorY};
    double cs = 1, sn = 0;
    if (inputs.rotation != 0) {
        const double r = inputs.rotation * 3.14159265358979323846 / 180;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // T(x, y) · R · S · T(−anchor), multiplied out.
    Affine m{cs * inputs.scaleX, sn * inputs.scaleX, -sn * inputs.scaleY, cs * inputs.scaleY, 0, 0};
    // Puts the anchor point on (x, y): unrotated, with x = 100, scaleX = 2 and anchorX = 10, tx is
    // 100 - 20 = 80, and the anchor lands at 80 + 2 * 10 = 100.
    m.tx = inputs.x - (m.a * inputs.anchorX + m.c * inputs.anchorY);
    m.ty = inputs.y - (m.b * inputs.anchorX + m.d * inputs.anchorY);
    local_ = m;
    localInputs_ = inputs;
    localValid_ = true;
}

Affine Sprite::worldTransform() const {
    Affine world = localTransform();
    // Each ancestor goes on the left, because points pass through the innermost transform first;
    // the other order would give a different matrix.
    for (const Sprite* p = parentSprite(); p; p = p->parentSprite()) world = p->localTransform() * world;
    return world;
}

double Sprite::worldAlpha() const {
    double a = alpha;
    for (const Sprite* p = parentSprite(); p; p = p->parentSprite()) a *= p->alpha;
    return a;
}

Sprite* Sprite::parentSprite() const {
    if (!owner()) return nullptr;
    // Entities without a sprite are stepped over, so they neither move nor fade what is below
    // them.
    for (Entity* e = owner()->parent(); e; e = e->parent())
        if (Sprite* s = spriteOf(*e)) return s;
    return nullptr;
}

void Sprite::onUpdate(double dt) {
    x.update(dt);
    y.update(dt);
    scaleX.update(dt);
    scaleY.update(dt);
    rotation.update(dt);
    alpha.update(dt);
}

}  // namespace engine
