/*
 * Source and destination both span the natural size, trimmed margins included, so any scaling
 * comes from `world` alone.
 */
#include "engine/display/image_sprite.hpp"

#include "engine/display/draw_context.hpp"

namespace engine {

void ImageSprite::draw(DrawContext& context, const Affine& world, double worldAlpha) const {
    const Rect whole{0, 0, static_cast<double>(texture_->width), static_cast<double>(texture_->height)};
    context.drawImage(*texture_, whole, whole, world, worldAlpha);
}

}  // namespace engine
