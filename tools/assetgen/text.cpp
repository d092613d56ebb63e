/*
 * Sets text in the game's face with HarfBuzz and paints it through cairo with a shadow, an outline
 * and a vertical gradient. Measuring and drawing both go through shape(), so a measured width
 * includes the same kerning as the drawn line. textImage measures its lines, sizes a canvas to fit
 * and passes them to drawTextBlock, which draws them one by one with drawTextLine. Since shape()
 * never touches the cairo context, the face must be selected there with use() before cairo
 * measures or traces the glyphs.
 */
#include "text.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "font_face.hpp"

namespace assetgen {

namespace {

// A line as the face sets it, kerning included: its glyphs from the pen at (x, y) and the advance of the whole.
struct ShapedLine {
    // Positions are absolute, so moving a line means shaping it again at the new place.
    std::vector<cairo_glyph_t> glyphs;
    double advance = 0;
};

ShapedLine shape(const std::string& text, const TextStyle& style, double x, double y) {
    hb_font_t* font = FontFace::game().harfBuzz();
    // Font units to pixels, with condense narrowing x alone: at size 50, 1000 units per em and
    // condense 0.8, an advance of 600 units becomes 24 px.
    const double perUnit = style.size / hb_face_get_upem(hb_font_get_face(font)),
                 perUnitX = perUnit * style.condense;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    FontFace::game().shape(buffer);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    ShapedLine line;
    double pen = 0;
    for (unsigned int i = 0; i < count; ++i) {
        // A glyph the face lacks would be drawn as an empty box without a word: fail the build instead.
        if (info[i].codepoint == 0) {
            // The throw skips the destroy below, so the buffer is released here too.
            hb_buffer_destroy(buffer);
            throw std::runtime_error("the game's face lacks a glyph of \"" + text + "\"");
        }
        // HarfBuzz offsets point up while cairo's y grows downwards, hence the minus.
        line.glyphs.push_back(
            {info[i].codepoint, x + (pen + position[i].x_offset) * perUnitX, y - position[i].y_offset * perUnit});
        pen += position[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    line.advance = pen * perUnitX;
    return line;
}

void glyphPath(cairo_t* cr, const ShapedLine& line) {
    cairo_glyph_path(cr, line.glyphs.data(), static_cast<int>(line.glyphs.size()));
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    return textExtents(cr, text, style).x_advance;
}

cairo_text_extents_t textExtents(cairo_t* cr, const std::string& text, const TextStyle& style) {
    FontFace::game().use(cr, style.size, style.condense);
    const ShapedLine line = shape(text, style, 0, 0);
    cairo_text_extents_t ext;
    cairo_glyph_extents(cr, line.glyphs.data(), static_cast<int>(line.glyphs.size()), &ext);
    ext.x_advance = line.advance;
    ext.y_advance = 0;
    return ext;
}

void drawTextLine(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style,
                  Align align) {
    cairo_save(cr);
    FontFace::game().use(cr, style.size, style.condense);
    // Shaped at the origin just for its advance, which the left edge depends on: centred on x =
    // 100, an advance of 60 starts at 70.
    const double advance = shape(text, style, 0, 0).advance;
    const double left = align == Align::Centre ? x - advance / 2 : x;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.shadowOffset > 0) {
        glyphPath(cr, shape(text, style, left, baseline + style.shadowOffset));
        setColor(cr, style.outlineColor, 0.55);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_stroke_preserve(cr);
        // This fill also clears the path; otherwise the shadow's glyphs would be painted again
        // with the text.
        cairo_fill(cr);
    }
    glyphPath(cr, shape(text, style, left, baseline));
    if (style.outlineWidth > 0) {
        setColor(cr, style.outlineColor);
        cairo_set_line_width(cr, style.outlineWidth);
        // The gradient fill comes later and covers the stroke's inner half, so outlineWidth / 2
        // shows around the glyphs.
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
    // Margin 4, outline 6 and shadow 3 give a pad of 10 on each side, so a widest line of 100.2
    // makes an image 121 wide.
    double pad = margin + style.outlineWidth / 2 + style.shadowOffset;
    int w = static_cast<int>(std::ceil(widest + 2 * pad));
    int h = static_cast<int>(std::ceil(style.size * 1.18 * static_cast<double>(lines.size()) + 2 * pad));
    Canvas canvas(w, h);
    drawTextBlock(canvas.cr(), lines, w / 2.0, pad, style);
    return canvas;
}

}  // namespace assetgen
