// The bitmap-font description (.fnt text) as the loader reads it, and a caption laid out in what it gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/display/bitmap_font.hpp"
#include "engine/display/text_sprite.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::BitmapFont font;
    try {
        font = engine::BitmapFont::parse(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (font.lineHeight <= 0 || font.pageFiles.empty()) std::abort();
    for (const auto& [id, glyph] : font.glyphs) {
        if (glyph.width < 0 || glyph.height < 0) std::abort();
        if (glyph.page < 0 || glyph.page >= static_cast<int>(font.pageFiles.size())) std::abort();
    }
    // The font's own description, used as a caption: every glyph and kerning pair it names comes up.
    engine::TextSprite caption(font, std::string(text.substr(0, 512)), engine::TextAlign::Center);
    if (!std::isfinite(caption.naturalWidth()) || !std::isfinite(caption.naturalHeight())) std::abort();
    return 0;
}
