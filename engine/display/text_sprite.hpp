#pragma once

#include <string>
#include <vector>

#include "engine/display/bitmap_font.hpp"
#include "engine/display/sprite.hpp"

namespace engine {

enum class TextAlign { Left, Center };

// Text in a bitmap font; "\n" breaks lines. Centre alignment centres each line on x = 0 of the sprite's own
// space, left alignment starts each line there; the top of the first line is at y = 0. The natural size is
// that of the laid-out text (for centred text the box spans −width/2 to width/2, which hitArea reports).
class TextSprite : public Sprite {
public:
    SB_COMPONENT_NAME(TextSprite)
    TextSprite(const BitmapFont& font, std::string text = {}, TextAlign align = TextAlign::Left);

    const std::string& text() const { return text_; }
    // Re-lays the text out; reusing the sprite's buffers, so a steady caption allocates nothing.
    void setText(std::string_view text);
    void setAlign(TextAlign align);
    // Keeps the text within `maxWidth` of its own space: a longer text is drawn smaller, uniformly and centred
    // on its line's middle, down to `minScale` of the font's size, below which it would not be readable; its
    // natural width and hit area shrink with it. 0 lifts the limit.
    void fitWidth(double maxWidth, double minScale = kMinFitScale);
    // How much the text is shrunk to fit: 1 when it fits as it is.
    double fitScale() const { return fit_; }
    static constexpr double kMinFitScale = 0.5;
    TextAlign align() const { return align_; }
    const BitmapFont& font() const { return *font_; }

    double naturalWidth() const override { return width_; }
    double naturalHeight() const override { return height_; }
    std::optional<Rect> hitArea() const override;
    void draw(DrawContext& context, const Affine& world, double worldAlpha) const override;
    const char* spriteType() const override { return "text"; }
    std::string assetName() const override { return font_->path; }

private:
    struct Placed {
        const BitmapFont::Glyph* glyph;
        double x, y;
    };
    void layout();

    const BitmapFont* font_;
    std::string text_;
    TextAlign align_;
    static constexpr std::size_t kReservedGlyphs = 24;
    std::vector<Placed> placed_;
    double width_ = 0;
    double height_ = 0;
    double maxWidth_ = 0;
    double minScale_ = kMinFitScale;
    double fit_ = 1;
};

}  // namespace engine
