#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/display/texture.hpp"

namespace engine {

// An AngelCode BMFont (text format): glyph metrics, kerning, line height, base and pages.
class BitmapFont {
public:
    struct Glyph {
        int id = 0;
        int x = 0, y = 0, width = 0, height = 0;  // within its page
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // Parses a .fnt description; page file names are returned for the loader to resolve. Throws
    // std::runtime_error with a reason on malformed input.
    static BitmapFont parse(std::string_view fntText);

    std::string path;
    // Page pixels per stage pixel; every metric here is in page pixels, and text is laid out in stage pixels.
    int scale = 1;
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pageFiles;
    // One texture per page, filled in by the loader.
    std::vector<const Texture*> pages;

    const Glyph* glyph(int codepoint) const;
    int kerning(int first, int second) const;

    std::unordered_map<int, Glyph> glyphs;
    std::unordered_map<long long, int> kernings;
};

}  // namespace engine
