#pragma once

#include <string>

#include "text.hpp"

namespace assetgen {

class PackWriter;

// One coloured bitmap font in AngelCode BMFont text form: a .fnt and a single RGBA page beside it.
struct BitmapFontRecipe {
    std::string path;  // e.g. "fonts/white_36"; the page becomes "white_36.png" beside the .fnt
    TextStyle style;
    double letterSpacing = 0;  // added to every advance, so thick outlines do not touch
};

void addBitmapFont(PackWriter& pack, const BitmapFontRecipe& recipe);

}  // namespace assetgen
