#include "text.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "font_face.hpp"

namespace assetgen {

namespace {

// cairo draws a character the face lacks as an empty box without a word: a caption must fail the build instead.
void requireGlyphs(cairo_t* cr, const std::string& text) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_status_t status = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, text.c_str(),
                                                             static_cast<int>(text.size()), &glyphs, &count,
                                                             nullptr, nullptr, nullptr);
    bool complete = status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; complete && i < count; ++i) complete = glyphs[i].index != 0;
    cairo_glyph_free(glyphs);
    if (!complete) throw std::runtime_error("the game's face lacks a glyph of \"" + text + "\"");
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    return textExtents(cr, text, style).x_advance;
}

cairo_text_extents_t textExtents(cairo_t* cr, const std::string& text, const TextStyle& style) {
    FontFace::game().use(cr, style.size, style.condense);
    requireGlyphs(cr, text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext;
}

void drawTextLine(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style,
                  Align align) {
    cairo_save(cr);
    const cairo_text_extents_t ext = textExtents(cr, text, style);
    double left = align == Align::Centre ? x - ext.x_advance / 2 : x;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadowOffset > 0) {
        cairo_move_to(cr, left, baseline + style.shadowOffset);
        cairo_text_path(cr, text.c_str());
        setColor(cr, style.outlineColor, 0.55);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, left, baseline);
    cairo_text_path(cr, text.c_str());
    if (style.outlineWidth > 0) {
        setColor(cr, style.outlineColor);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    fillVertical(cr, baseline - fext.ascent * 0.75, baseline, style.top, style.bottom);
    cairo_new_path(cr);
    cairo_restore(cr);
}

double drawTextBlock(cairo_t* cr, const std::vector<std::string>& lines, double cx, double top,
                     const TextStyle& style, double lineSpacing) {
    cairo_save(cr);
    FontFace::game().use(cr, style.size, style.condense);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    cairo_restore(cr);
    double step = style.size * lineSpacing;
    double baseline = top + fext.ascent * 0.92;
    for (const std::string& line : lines) {
        drawTextLine(cr, line, cx, baseline, style, Align::Centre);
        baseline += step;
    }
    return step * static_cast<double>(lines.size());
}

Canvas textImage(const std::vector<std::string>& lines, const TextStyle& style, int margin) {
    double widest = 0;
    {
        // Measured in stage pixels, so that the image has one size in every set.
        Canvas probe(1, 1, 1);
        for (const std::string& line : lines) widest = std::max(widest, textWidth(probe.cr(), line, style));
    }
    double pad = margin + style.outlineWidth / 2 + style.shadowOffset;
    int w = static_cast<int>(std::ceil(widest + 2 * pad));
    int h = static_cast<int>(std::ceil(style.size * 1.18 * static_cast<double>(lines.size()) + 2 * pad));
    Canvas canvas(w, h);
    drawTextBlock(canvas.cr(), lines, w / 2.0, pad, style);
    return canvas;
}

}  // namespace assetgen
