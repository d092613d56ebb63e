/*
 * Ties a sprite to one texture that supplies its size, press area and asset name, so swapping the
 * texture changes all three at once.
 */
#pragma once

#include "engine/display/sprite.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class ImageSprite : public Sprite {
public:
    SB_COMPONENT_NAME(ImageSprite)
    explicit ImageSprite(const Texture& texture) : texture_(&texture) {}

    const Texture& texture() const { return *texture_; }
    // Leaves the anchor alone, so a centred sprite given a texture of another size needs
    // centerAnchor() again.
    void setTexture(const Texture& texture) { texture_ = &texture; }

    double naturalWidth() const override { return texture_->width; }
    double naturalHeight() const override { return texture_->height; }
    std::optional<Rect> hitArea() const override {
        if (texture_->width <= 0 || texture_->height <= 0) return std::nullopt;
        return Rect{0, 0, static_cast<double>(texture_->width), static_cast<double>(texture_->height)};
    }
    void draw(DrawContext& context, const Affine& world, double worldAlpha) const override;
    const char* spriteType() const override { return "image"; }
    std::string assetName() const override { return texture_->path; }

private:
    // Not owned: only the address is kept, so the texture must outlive its use here.
    const Texture* texture_;
};

}  // namespace engine
