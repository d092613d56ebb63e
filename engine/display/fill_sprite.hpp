/*
 * A sprite whose natural size is its own width and height fields, so the inherited hit area
 * follows a resize at once. The anchor does not: centerAnchor stores numbers and must be called
 * again.
 */
#pragma once

#include <cstdint>

#include "engine/display/sprite.hpp"

namespace engine {

// A solid rectangle of colour 0xRRGGBB.
class FillSprite : public Sprite {
public:
    SB_COMPONENT_NAME(FillSprite)
    FillSprite(std::uint32_t rgb, double w, double h) : color(rgb), width(w), height(h) {}

    std::uint32_t color;
    double width;
    double height;

    double naturalWidth() const override { return width; }
    double naturalHeight() const override { return height; }
    void draw(DrawContext& context, const Affine& world, double worldAlpha) const override;
    const char* spriteType() const override { return "fill"; }
};

}  // namespace engine
