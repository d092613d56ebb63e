/*
 * Lays text out into placed glyphs once per change and draws them from that list. Setters store
 * their value and run layout(), which decodes the string, advances a pen line by line, then
 * shrinks the result if a width limit asks for it. draw() only reads the placed glyphs, which
 * point to the font's glyph data, so the font must outlive the sprite.
 */
#include "engine/display/text_sprite.hpp"

#include <algorithm>

#include "engine/display/draw_context.hpp"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at `i`; a malformed byte stands for itself so that text never stalls.
int nextCodepoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    int extra = 0;
    int cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    }
    // Stray continuation bytes, leads from 0xF8 up and sequences cut off by the end of the string
    // return as themselves, with `i` just one byte on.
    if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0) || i + extra > s.size()) return lead;
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return lead;
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 233.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra;
    return cp;
}

}  // namespace

TextSprite::TextSprite(const BitmapFont& font, std::string text, TextAlign align)
    : font_(&font), text_(std::move(text)), align_(align) {
    layout();
}

void TextSprite::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    layout();
}

void TextSprite::setAlign(TextAlign align) {
    align_ = align;
    layout();
}

void TextSprite::fitWidth(double maxWidth, double minScale) {
    maxWidth_ = maxWidth;
    minScale_ = minScale;
    layout();
}

std::optional<Rect> TextSprite::hitArea() const {
    if (width_ <= 0 || height_ <= 0) return std::nullopt;
    return Rect{align_ == TextAlign::Center ? -width_ / 2 : 0, 0, width_, height_};
}

void TextSprite::layout() {
    placed_.clear();
    // Room for a counter's longest caption from the start, so that a number growing by a digit allocates
    // nothing.
    placed_.reserve(std::max(text_.size(), kReservedGlyphs));
    width_ = 0;
    height_ = 0;
    // Starts again from full size, so repeated layouts never shrink a text that was already
    // shrunk.
    fit_ = 1;
    if (text_.empty()) return;

    // The font counts its page's pixels; text is laid out in stage pixels.
    const double unit = 1.0 / font_->scale;
    int lines = 0;
    double top = 0;
    std::size_t lineStart = 0;
    double pen = 0;
    int previous = -1;
    const auto endLine = [&] {
        width_ = std::max(width_, pen);
        if (align_ == TextAlign::Center)
            for (std::size_t k = lineStart; k < placed_.size(); ++k) placed_[k].x -= pen / 2;
        ++lines;
        top += font_->lineHeight * unit;
        lineStart = placed_.size();
        pen = 0;
        previous = -1;
    };
    for (std::size_t i = 0; i < text_.size();) {
        const int cp = nextCodepoint(text_, i);
        if (cp == '\n') {
            endLine();
            continue;
        }
        const BitmapFont::Glyph* g = font_->glyph(cp);
        // A character the font lacks takes no room and leaves `previous` as it was, so its
        // neighbours are kerned as if adjacent.
        if (!g) continue;
        if (previous >= 0) pen += font_->kerning(previous, cp) * unit;
        // A glyph without pixels still moves the pen below but adds nothing to draw.
        if (g->width > 0 && g->height > 0)
            placed_.push_back({g, pen + g->xOffset * unit, top + g->yOffset * unit});
        pen += g->xAdvance * unit;
        previous = cp;
    }
    // Closes the last line, which no newline ends; "a\n" therefore counts two lines, the second
    // empty.
    endLine();
    height_ = static_cast<double>(lines) * font_->lineHeight * unit;
    if (maxWidth_ > 0 && width_ > maxWidth_) {
        // With a limit of 200 and a minimum of 0.5, a width of 300 is scaled by 2/3 to fit, while
        // 500 stops at 0.5 and stays 250 wide, over the limit.
        fit_ = std::max(minScale_, maxWidth_ / width_);
        // Lines keep their height, so the shrunk text stays on the middle of the line it was set on.
        const double lift = height_ * (1 - fit_) / 2;
        // At height 40 and scale 0.5 the lift is 10, so a span of 0 to 40 becomes 10 to 30.
        for (Placed& p : placed_) {
            p.x *= fit_;
            p.y = p.y * fit_ + lift;
        }
        width_ *= fit_;
    }
}

void TextSprite::draw(DrawContext& context, const Affine& world, double worldAlpha) const {
    const double k = 1.0 / font_->scale;
    for (const Placed& p : placed_) {
        const BitmapFont::Glyph& g = *p.glyph;
        // A glyph whose page is absent is left out, though layout has already given it its room.
        if (g.page >= static_cast<int>(font_->pages.size()) || !font_->pages[g.page]) continue;
        const double w = g.width * k, h = g.height * k;
        // The source keeps the glyph's full size and just the destination size takes `fit_`; p.x
        // and p.y already include it from layout().
        context.drawImage(*font_->pages[g.page], Rect{g.x * k, g.y * k, w, h}, Rect{p.x, p.y, w * fit_, h * fit_},
                          world, worldAlpha);
    }
}

}  // namespace engine
