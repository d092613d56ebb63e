#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assetgen {

class Canvas;

// Straight-alpha RGBA pixels, rows top to bottom: what a PNG holds.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The canvas's pixels with alpha divided out, rounded as cairo's own PNG writer does.
Pixels straightPixels(const Canvas& canvas);
// A cairo surface of the pixels, alpha multiplied in as cairo's PNG reader does, so that drawing it matches
// drawing the PNG file. The caller destroys it.
cairo_surface_t* premultipliedSurface(const Pixels& pixels);

}  // namespace assetgen
