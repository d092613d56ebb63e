/*
 * Turns a text style into a bitmap font: one page of drawn ASCII glyphs and a text description of
 * where each lies and how far it advances. addBitmapFont measures every glyph at scale 1, has
 * kerningPairs shape each pair, enlarges the page until packGlyphs succeeds, then draws and
 * describes the result. The glyph list carries the data between these steps: measuring sets boxes
 * and advances, packing sets places, and drawing needs both. The rectangle packer's implementation
 * is also compiled here, so other sources include its header without the define.
 */
#include "bitmap_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "font_face.hpp"
#include "pack_writer.hpp"

namespace assetgen {

namespace {

// Every printable ASCII character: digits, letters, space and all the punctuation the game prints.
constexpr int kFirstChar = 32;
// Inclusive, which makes 126 - 32 + 1 = 95 glyphs. Each of these characters is a single byte in
// UTF-8, and the shaping of pairs counts on that.
constexpr int kLastChar = 126;

// The id is the character code and index is the face's own glyph number. A width of 0 marks a
// glyph with nothing to draw, such as the space, which keeps only its advance.
struct Glyph {
    int id = 0;
    unsigned long index = 0;
    int boxX0 = 0, boxY0 = 0, width = 0, height = 0;  // box relative to the pen on the baseline
    int xadvance = 0;
    int x = 0, y = 0;  // place on the page
};

// Character codes and a whole number of stage pixels; a negative amount pulls the second glyph
// closer.
struct Kerning {
    int first, second, amount;
};

// Returns false unless every glyph fits, and then leaves the glyphs untouched, so the caller can
// try again with a larger page.
bool packGlyphs(std::vector<Glyph>& glyphs, int pageW, int pageH) {
    std::vector<stbrp_rect> rects(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // Two extra pixels leave one free on each side. A glyph of 18 by 24 asks for 20 by 26, and
        // if that lands at (40, 0) the glyph itself is at (41, 1). Empty glyphs ask for nothing.
        rects[i].w = glyphs[i].width > 0 ? glyphs[i].width + 2 : 0;
        rects[i].h = glyphs[i].height > 0 ? glyphs[i].height + 2 : 0;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(pageW));
    stbrp_context context;
    stbrp_init_target(&context, pageW, pageH, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return false;
    for (const stbrp_rect& r : rects) {
        glyphs[static_cast<std::size_t>(r.id)].x = r.w > 0 ? r.x + 1 : 0;
        glyphs[static_cast<std::size_t>(r.id)].y = r.h > 0 ? r.y + 1 : 0;
    }
    return true;
}

// Every pair's kerning, from shaping the pair: how far the face moves the second glyph from where the first's
// own advance would put it. Pairs the face joins or replaces (ligatures) have none to give.
std::vector<Kerning> kerningPairs(const std::vector<Glyph>& glyphs, double pixelsPerEm) {
    hb_font_t* font = FontFace::game().harfBuzz();
    // Turns the face's design units into stage pixels.
    const double unitScale = pixelsPerEm / hb_face_get_upem(hb_font_get_face(font));
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<Kerning> kernings;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            const char pair[2] = {static_cast<char>(a.id), static_cast<char>(b.id)};
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, pair, 2, 0, 2);
            FontFace::game().shape(buffer);
            unsigned int count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
            // Both glyph numbers must come back unchanged and in order, otherwise the positions
            // below would belong to some other glyph.
            if (count != 2 || info[0].codepoint != a.index || info[1].codepoint != b.index) continue;
            // With an advance of 600 that shaping cuts to 560, the shift is -40; at 50 pixels to
            // an em of 1000 units that is -2 pixels. A shift of -8 would be -0.4, which rounds to
            // 0 and is not stored.
            const hb_position_t shift =
                position[0].x_advance + position[1].x_offset - hb_font_get_glyph_h_advance(font, a.index);
            const int amount = static_cast<int>(std::lround(shift * unitScale));
            if (amount != 0) kernings.push_back({a.id, b.id, amount});
        }
    hb_buffer_destroy(buffer);
    return kernings;
}

}  // namespace

void addBitmapFont(PackWriter& pack, const BitmapFontRecipe& recipe) {
    const TextStyle& style = recipe.style;
    // Metrics are taken in stage pixels and only multiplied out for the page, so that every set lays text out
    // alike.
    Canvas probe(1, 1, 1);
    cairo_t* pcr = probe.cr();
    FontFace::game().use(pcr, style.size, style.condense);
    // Cairo keeps ownership of this font, so probe must stay alive and keep the same font until
    // the last use of scaled.
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(pcr);
    cairo_font_extents_t fext;
    cairo_scaled_font_extents(scaled, &fext);

    // Half of the outline lies outside the contour, and one more pixel leaves room for smoothed
    // edges: a width of 5 gives 3 + 1 = 4.
    const double pad = std::ceil(style.outlineWidth / 2) + 1;
    const int base = static_cast<int>(std::ceil(fext.ascent + pad));
    // The shadow falls straight down, so only the part below the baseline grows by it. An ascent
    // of 30.2, a descent of 8.5, a pad of 4 and a shadow of 2 give a base of 35 and a line height
    // of 35 + 15 = 50.
    const int lineHeight = base + static_cast<int>(std::ceil(fext.descent + pad + style.shadowOffset));

    std::vector<Glyph> glyphs;
    for (int id = kFirstChar; id <= kLastChar; ++id) {
        char text[2] = {static_cast<char>(id), 0};
        cairo_glyph_t* list = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, text, 1, &list, &count, nullptr, nullptr, nullptr) !=
                CAIRO_STATUS_SUCCESS ||
            count != 1)
            throw std::runtime_error("the face lacks a glyph for a printable character");
        Glyph g;
        g.id = id;
        g.index = list[0].index;
        cairo_glyph_free(list);
        cairo_glyph_t one{g.index, 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(scaled, &one, 1, &ext);
        g.xadvance = static_cast<int>(std::lround(ext.x_advance + recipe.letterSpacing));
        if (ext.width > 0 && ext.height > 0) {
            // The near edges round down and the far ones up, so no ink is cut. A bearing of 1.4, a
            // width of 10.3 and a pad of 4 run from -3 to 16, which is 19 wide.
            g.boxX0 = static_cast<int>(std::floor(ext.x_bearing - pad));
            g.boxY0 = static_cast<int>(std::floor(ext.y_bearing - pad));
            g.width = static_cast<int>(std::ceil(ext.x_bearing + ext.width + pad)) - g.boxX0;
            g.height =
                static_cast<int>(std::ceil(ext.y_bearing + ext.height + pad + style.shadowOffset)) - g.boxY0;
        }
        glyphs.push_back(g);
    }

    // Kerning is horizontal, so the em is narrowed by condense as the glyphs are.
    std::vector<Kerning> kernings = kerningPairs(glyphs, style.size * style.condense);
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    // The name is copied while the face is locked, since the pointer belongs to the face.
    std::string family = face && face->family_name ? face->family_name : "unknown";
    cairo_ft_scaled_font_unlock_face(scaled);

    int pageW = 128, pageH = 128;
    while (!packGlyphs(glyphs, pageW, pageH)) {
        // Doubles the width and the height in turn: 128 by 128, 256 by 128, 256 by 256 and so on.
        // The last size tried is 4096 by 4096.
        if (pageW == pageH)
            pageW *= 2;
        else
            pageH *= 2;
        if (pageW > 4096) throw std::runtime_error("font too large for one page: " + recipe.path);
    }

    Canvas page(pageW, pageH);
    cairo_t* cr = page.cr();
    FontFace::game().use(cr, style.size, style.condense);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        cairo_save(cr);
        // The clip holds outline and shadow inside the glyph's own box, so they cannot spill onto
        // a neighbour on the page.
        cairo_rectangle(cr, g.x, g.y, g.width, g.height);
        cairo_clip(cr);
        // Undoes the box offset to find the pen: a box at x 41 with boxX0 of -3 puts the pen at
        // 44.
        double penX = g.x - g.boxX0, penY = g.y - g.boxY0;
        cairo_glyph_t glyph{g.index, penX, penY};
        if (style.shadowOffset > 0) {
            cairo_glyph_t shadow{g.index, penX, penY + style.shadowOffset};
            cairo_glyph_path(cr, &shadow, 1);
            setColor(cr, style.outlineColor, 0.6);
            cairo_set_line_width(cr, style.outlineWidth);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        }
        cairo_glyph_path(cr, &glyph, 1);
        // The outline is stroked before the fill, which then covers the half of the stroke that
        // lies inside the letter.
        if (style.outlineWidth > 0) {
            setColor(cr, style.outlineColor);
            cairo_set_line_width(cr, style.outlineWidth);
            cairo_stroke_preserve(cr);
        }
        // The gradient is tied to the baseline and the ascent and not to the glyph's box, so tall
        // and short letters change colour at the same height.
        fillVertical(cr, penY - fext.ascent * 0.72, penY, style.top, style.bottom);
        // cairo_restore does not bring back or clear the path, and a leftover one would join the
        // next glyph's rectangle and widen its clip.
        cairo_new_path(cr);
        cairo_restore(cr);
    }

    // The description counts the page's pixels, as the format has it; the game divides by the pack's scale.
    const int k = page.scale();
    std::string pageFile = std::filesystem::path(recipe.path).filename().string() + ".png";
    std::ostringstream fnt;
    fnt << "info face=\"" << family << "\" size=" << k * static_cast<int>(std::lround(style.size))
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH="
        << static_cast<int>(std::lround(style.condense * 100))
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=" << 2 * k << "," << 2 * k
        << " outline=" << k * static_cast<int>(pad - 1) << "\n";
    fnt << "common lineHeight=" << k * lineHeight << " base=" << k * base << " scaleW=" << page.pixelWidth()
        << " scaleH=" << page.pixelHeight() << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    fnt << "page id=0 file=\"" << pageFile << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    // The format measures yoffset from the top of the line, so base is added to the box's offset
    // from the baseline: 35 - 28 = 7, written as 14 at scale 2.
    for (const Glyph& g : glyphs)
        fnt << "char id=" << g.id << " x=" << k * g.x << " y=" << k * g.y << " width=" << k * g.width
            << " height=" << k * g.height << " xoffset=" << k * (g.width ? g.boxX0 : 0)
            << " yoffset=" << k * (g.width ? base + g.boxY0 : 0) << " xadvance=" << k * g.xadvance
            << " page=0 chnl=15\n";
    fnt << "kernings count=" << kernings.size() << "\n";
    // Amounts were rounded in stage pixels before being multiplied, so -1 becomes exactly -2 at
    // scale 2 and text has the same width in each set.
    for (const Kerning& kerning : kernings)
        fnt << "kerning first=" << kerning.first << " second=" << kerning.second
            << " amount=" << k * kerning.amount << "\n";

    pack.addFont(recipe.path, fnt.str(), page);
}

}  // namespace assetgen
