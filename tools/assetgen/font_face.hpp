#pragma once

#include <cairo-ft.h>
#include <hb.h>

namespace assetgen {

// The one typeface of the game, League Spartan Black: heavy enough to carry a thick cartoon outline at 22 px,
// and narrow enough that long amounts keep to their boxes. Opened once through FreeType and shared with
// cairo, whose FreeType backend serialises access to it.
class FontFace {
public:
    static const FontFace& game();

    cairo_font_face_t* cairo() const { return cairoFace_; }
    // The same face for HarfBuzz, in font units: the face's kerning lives in its layout tables.
    hb_font_t* harfBuzz() const { return harfBuzzFont_; }
    // Applies this face at a pixel size to a context, with hinting off so that layouts do not depend
    // on the device; condense < 1 narrows the glyphs.
    void use(cairo_t* cr, double size, double condense = 1.0) const;

    // Shapes the buffer's text as a left-to-right English line with this face's layout tables.
    void shape(hb_buffer_t* buffer) const;

private:
    FontFace();

    cairo_font_face_t* cairoFace_ = nullptr;
    hb_font_t* harfBuzzFont_ = nullptr;
};

}  // namespace assetgen
