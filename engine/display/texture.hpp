#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A renderer-side texture (an atlas page); 0 is no texture.
using TextureHandle = std::uint32_t;

// An image as the game sees it: a region of an atlas page, with its natural size in pixels. Fully transparent
// margins may be left out of the page: the stored region is the image less `trimX`/`trimY` on the left and
// top and `trimRight`/`trimBottom` on the other sides, while `width` and `height` stay the natural size, so
// that anchoring and hit testing never see the trim.
struct Texture {
    std::string path;
    TextureHandle page = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int x = 0;  // the stored region's top-left within the page
    int y = 0;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: drawn with blending off when nothing above makes it translucent.
    bool opaque = false;
    int trimX = 0;
    int trimY = 0;
    int trimRight = 0;
    int trimBottom = 0;

    int storedWidth() const { return width - trimX - trimRight; }
    int storedHeight() const { return height - trimY - trimBottom; }
};

}  // namespace engine
