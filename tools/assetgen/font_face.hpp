#pragma once

#include <cairo-ft.h>

namespace assetgen {

// The one typeface of the game (DejaVu Sans Bold, or FreeSans Bold where that is missing), opened
// once through FreeType and shared with cairo, whose FreeType backend serialises access to it.
class FontFace {
public:
    static const FontFace& game();

    cairo_font_face_t* cairo() const { return cairoFace_; }
    // Applies this face at a pixel size to a context, with hinting off so that layouts do not depend
    // on the device; condense < 1 narrows the glyphs.
    void use(cairo_t* cr, double size, double condense = 1.0) const;

private:
    FontFace();

    cairo_font_face_t* cairoFace_ = nullptr;
};

}  // namespace assetgen
