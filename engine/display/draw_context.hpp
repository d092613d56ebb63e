#pragma once

#include <cstdint>

#include "engine/display/geometry.hpp"
#include "engine/display/texture.hpp"

namespace engine {

// What a sprite's draw() talks to: quads in the sprite's own space, batched by the draw pass into as few
// renderer calls as the textures allow.
class DrawContext {
public:
    virtual ~DrawContext() = default;

    // Draws the region `source` of a texture (in the texture's own pixels, 0,0 at its top-left) onto the
    // rectangle `dest` of the sprite's own space. `tint` multiplies the colour (0xRRGGBB).
    virtual void drawImage(const Texture& texture, const Rect& source, const Rect& dest, const Affine& world,
                           double alpha, std::uint32_t tint = 0xFFFFFF) = 0;
    // A solid rectangle of the sprite's own space.
    virtual void drawFill(std::uint32_t color, const Rect& dest, const Affine& world, double alpha) = 0;
};

}  // namespace engine
