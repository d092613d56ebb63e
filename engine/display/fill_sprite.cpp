/*
 * Draws one quad from the sprite's own origin, leaving anchor, rotation and scale to `world`.
 */
#include "engine/display/fill_sprite.hpp"

#include "engine/display/draw_context.hpp"

namespace engine {

void FillSprite::draw(DrawContext& context, const Affine& world, double worldAlpha) const {
    context.drawFill(color, Rect{0, 0, width, height}, world, worldAlpha);
}

}  // namespace engine
