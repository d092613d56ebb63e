#pragma once

#include <cstdint>
#include <vector>

#include "pixels.hpp"

namespace assetgen {

// Lossless keeps every pixel, the colour under transparent ones included (filtering at an edge samples it),
// at an effort of 0 to 9. Lossy is for soft art only: colour in YUV at `quality` (0 to 100), alpha exact.
struct WebpEncoding {
    bool lossless = true;
    int effort = 6;
    float quality = 0;
};

// Deterministic: one thread, fixed settings.
std::vector<std::uint8_t> encodeWebp(const Pixels& image, WebpEncoding encoding);
// Straight-alpha RGBA pixels; throws when the bytes do not decode.
Pixels decodeWebp(const std::vector<std::uint8_t>& webp);

}  // namespace assetgen
