#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"
#include "color.hpp"

namespace assetgen {

struct TextStyle {
    double size = 32;
    Rgb top{1, 1, 1};
    Rgb bottom{0.86, 0.88, 0.92};
    double outlineWidth = 5;  // the full stroke; half of it shows outside the glyphs
    Rgb outlineColor = kOutline;
    double condense = 1.0;
    double shadowOffset = 0;  // a drop shadow below the outline, in pixels
};

enum class Align { Left, Centre };

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// The glyphs' ink and advance as the face sets them, kerned, without the outline; fails when the face lacks a
// character of the text.
cairo_text_extents_t textExtents(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws one line in the game's face, kerned, filled with the style's gradient over an outline.
void drawTextLine(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style,
                  Align align);
// Lines centred on cx, the first line's top at `top`; returns the block's height.
double drawTextBlock(cairo_t* cr, const std::vector<std::string>& lines, double cx, double top,
                     const TextStyle& style, double lineSpacing = 1.18);
// An image just large enough for the centred lines plus a margin.
Canvas textImage(const std::vector<std::string>& lines, const TextStyle& style, int margin = 6);

}  // namespace assetgen
