/*
 * Opens the game's font file twice, once through FreeType for cairo to draw with and once through
 * HarfBuzz to shape text. One shared instance holds both handles; use() readies a context for
 * drawing and shape() turns a buffer's text into placed glyphs.
 */
#include "font_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

std::string findFontFile() {
    const std::string file = SB_ASSETGEN_FACE;
    // Checked first so that the error can name the package to install.
    if (!std::filesystem::exists(file))
        throw std::runtime_error("the game's face " + file +
                                 " is missing: install " SB_ASSETGEN_FACE_PACKAGE " (scripts/deps.sh does)");
    return file;
}

}  // namespace

const FontFace& FontFace::game() {
    // Built on the first call. If the constructor throws, the next call tries again.
    static const FontFace face;
    return face;
}

// The library and the face stay open for the whole run: cairo's font caches may hold the face
// until the process ends.
FontFace::FontFace() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType failed to start");
    std::string file = findFontFile();
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open " + file);
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) throw std::runtime_error("cannot read " + file);
    hb_face_t* shapingFace = hb_face_create(blob, 0);
    // The HarfBuzz face keeps its own reference to the blob, as the font does to the face, so the
    // local ones can go.
    hb_blob_destroy(blob);
    harfBuzzFont_ = hb_font_create(shapingFace);
    hb_face_destroy(shapingFace);
    hb_font_make_immutable(harfBuzzFont_);
}

void FontFace::use(cairo_t* cr, double size, double condense) const {
    cairo_set_font_face(cr, cairoFace_);
    cairo_matrix_t m;
    // Condensing narrows the width alone: size 40 at 0.8 gives letters 40 high and 32 wide in
    // proportion.
    cairo_matrix_init_scale(&m, size * condense, size);
    cairo_set_font_matrix(cr, &m);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Keeps advances from being rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// The buffer must already hold its text. No scale is set on the font, so positions come back in
// the face's design units.
void FontFace::shape(hb_buffer_t* buffer) const {
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    hb_shape(harfBuzzFont_, buffer, nullptr, 0);
}

}  // namespace assetgen
