#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/display/sprite.hpp"
#include "engine/display/texture.hpp"

namespace engine {

// A frame animation: N frames of equal length, one pass per second at speed 1, looping, with `looped` at the
// end of each pass. It has no natural size (anchoring leaves it at its top-left corner); each frame is drawn
// with its top-left corner at the origin and presses hit the current frame.
class MovieSprite : public Sprite {
public:
    SB_COMPONENT_NAME(MovieSprite)
    MovieSprite(std::string name, std::vector<const Texture*> frames);

    double speed = 1;
    bool paused = false;
    Signal<> looped;

    // Back to the first frame, at the start of a pass.
    void rewind();
    int frame() const;
    int frameCount() const { return static_cast<int>(frames_.size()); }
    double position() const { return position_; }  // seconds into the pass, 0 to 1

    std::optional<Rect> hitArea() const override;
    void draw(DrawContext& context, const Affine& world, double worldAlpha) const override;
    const char* spriteType() const override { return "movie"; }
    std::string assetName() const override { return name_; }
    void onUpdate(double dt) override;

private:
    std::string name_;
    std::vector<const Texture*> frames_;
    double position_ = 0;
};

}  // namespace engine
