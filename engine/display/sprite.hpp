#pragma once

#include <optional>
#include <string>

#include "engine/anim/animated_float.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/signal.hpp"
#include "engine/display/geometry.hpp"

namespace engine {

class DrawContext;

// Where a pointer event happened, in window pixels and in the receiving sprite's own space.
struct PointerEvent {
    double windowX = 0;
    double windowY = 0;
    double localX = 0;
    double localY = 0;
    bool touch = false;
    // The sprite the press hit first (it then bubbles up to each ancestor's sprite).
    class Sprite* hit = nullptr;
};

// The kind shared by every sprite type. Its entity's children are placed in this sprite's own space, measured
// from its top-left corner whatever the anchor: local transform = T(x, y) · R(rotation) · S(scaleX, scaleY) ·
// T(−anchorX, −anchorY). Alpha multiplies down the tree. A base Sprite draws nothing and has no size: it only
// places and fades its children.
class Sprite : public ComponentKindOf<Sprite> {
public:
    SB_COMPONENT_NAME(Sprite)

    AnimatedFloat x{0};
    AnimatedFloat y{0};
    AnimatedFloat scaleX{1};
    AnimatedFloat scaleY{1};
    AnimatedFloat rotation{0};  // degrees, clockwise
    AnimatedFloat alpha{1};
    double anchorX = 0;
    double anchorY = 0;
    bool visible = true;
    bool pointerEnabled = true;
    // Clips this sprite and its subtree, in this sprite's own space (drawing and presses alike).
    std::optional<Rect> scissor;
    // Drawn, with its subtree, after the rest of the enclosing OnTopGroup layer (or of the whole tree), in the
    // order met, placed, faded and clipped as where it stands. Presses are not affected.
    bool drawOnTop = false;

    Signal<const PointerEvent&> pointerDown;
    Signal<const PointerEvent&> pointerMove;
    Signal<const PointerEvent&> pointerUp;
    Signal<const PointerEvent&> pointerIn;
    Signal<const PointerEvent&> pointerOut;

    Sprite& setXY(double px, double py);
    Sprite& setScale(double s);
    Sprite& setScaleXY(double sx, double sy);
    Sprite& setAnchor(double ax, double ay);
    // Anchor at the middle of the natural size (stays at 0, 0 for a movie or a base sprite).
    Sprite& centerAnchor();
    Sprite& setAlpha(double a);

    // Natural size in the sprite's own space; 0 for a base sprite and for movies.
    virtual double naturalWidth() const { return 0; }
    virtual double naturalHeight() const { return 0; }
    // The area that takes presses, in own space (the natural size, or the current frame for a movie).
    virtual std::optional<Rect> hitArea() const;
    // Adds this sprite's own quads (its children are drawn by the pass).
    virtual void draw(DrawContext& /*context*/, const Affine& /*world*/, double /*worldAlpha*/) const {}
    // Type and asset name for scene dumps: "image", "fill", "text", "movie"; "" for a base sprite.
    virtual const char* spriteType() const { return ""; }
    virtual std::string assetName() const { return {}; }

    // The cached matrix while nothing it depends on has changed (checked inline: hit tests ask it of every
    // sprite).
    const Affine& localTransform() const {
        if (!localValid_ || !(LocalInputs{x, y, scaleX, scaleY, rotation, anchorX, anchorY} == localInputs_))
            updateLocal();
        return local_;
    }
    // Transform from this sprite's own space to window pixels, and the product of alphas down to it.
    Affine worldTransform() const;
    double worldAlpha() const;

    // The sprite of the nearest ancestor entity that has one.
    Sprite* parentSprite() const;

    void onUpdate(double dt) override;

private:
    struct LocalInputs {
        double x, y, scaleX, scaleY, rotation, anchorX, anchorY;
        bool operator==(const LocalInputs&) const = default;
    };
    // The local transform is kept until a value it depends on changes: the draw pass and hit tests then read
    // one cached matrix instead of a sine. The values are compared rather than listened to, which spares
    // every sprite five connections and every write a call through them.
    void updateLocal() const;

    mutable Affine local_;
    mutable LocalInputs localInputs_{};
    mutable bool localValid_ = false;
};

// The sprite of an entity, of whatever sprite type, or null. Every sprite type shares the Sprite kind, so the
// cast is exact and needs no RTTI on the hot path.
inline Sprite* spriteOf(const Entity& entity) {
    return static_cast<Sprite*>(entity.findKind(Sprite::componentKind()));
}

}  // namespace engine
