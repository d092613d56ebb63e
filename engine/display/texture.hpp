#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A renderer-side texture (an atlas page); 0 is no texture.
using TextureHandle = std::uint32_t;

// An image as the game sees it: a region of an atlas page, with its natural size in pixels.
struct Texture {
    std::string path;
    TextureHandle page = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    int x = 0;  // region within the page
    int y = 0;
    int width = 0;
    int height = 0;
    // Every pixel fully opaque: drawn with blending off when nothing above makes it translucent.
    bool opaque = false;
};

}  // namespace engine
