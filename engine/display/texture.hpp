#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A renderer-side texture (an atlas page); 0 is no texture.
using TextureHandle = std::uint32_t;

// An image as the game sees it: a region of an atlas page, with its natural size in stage pixels. A page may
// hold `scale` pixels a stage pixel each way (the HD set: 2); everything on the page side is in page pixels.
// Fully transparent margins may be left out of the page: the stored region is the image less `trimX`/`trimY`
// on the left and top and `trimRight`/`trimBottom` on the other sides, while `width` and `height` stay the
// natural size, so that anchoring and hit testing never see the trim.
struct Texture {
    std::string path;
    TextureHandle page = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int x = 0;  // the stored region's top-left within the page
    int y = 0;
    int width = 0;  // stage pixels
    int height = 0;
    // Every pixel fully opaque: drawn with blending off when nothing above makes it translucent.
    bool opaque = false;
    int trimX = 0;
    int trimY = 0;
    int trimRight = 0;
    int trimBottom = 0;
    int scale = 1;

    int storedWidth() const { return width * scale - trimX - trimRight; }
    int storedHeight() const { return height * scale - trimY - trimBottom; }
};

}  // namespace engine
