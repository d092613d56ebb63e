/*
 * Collects visibility and scissors in one climb to the topmost sprite, then converts the boxes
 * from window pixels into `space`.
 */
#include "engine/display/sprite_geometry.hpp"

namespace engine {

SpriteGeometry spriteGeometry(const Sprite& sprite, const Sprite* space) {
    SpriteGeometry g;
    // Scissors combine in window space, as the draw pass combines them.
    for (const Sprite* s = &sprite; s; s = s->parentSprite()) {
        g.visible = g.visible && s->visible;
        if (!s->scissor) continue;
        const Rect box = s->worldTransform().bounds(*s->scissor);
        g.clip = g.clip ? g.clip->intersect(box) : box;
    }
    g.alpha = sprite.worldAlpha();

    Affine toSpace{};
    if (space) {
        const Affine spaceWorld = space->worldTransform();
        // A collapsed `space` has no inverse; the identity then stays and boxes remain in window
        // pixels.
        if (spaceWorld.determinant() != 0) toSpace = spaceWorld.inverse();
    }
    const Affine world = toSpace * sprite.worldTransform();
    const std::optional<Rect> area = sprite.hitArea();
    g.bounds = world.bounds(area.value_or(Rect{}));
    // Converted last, since the scissors were intersected in window pixels.
    if (g.clip) g.clip = toSpace.bounds(*g.clip);
    return g;
}

}  // namespace engine
