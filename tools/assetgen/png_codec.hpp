#pragma once

#include <cstdint>
#include <vector>

#include "atlas_packer.hpp"

namespace assetgen {

enum class PngEncoding {
    // RGB where every alpha is 255, RGBA otherwise.
    Lossless,
    // Every channel within 2 of the original.
    Rounded,
    // At most 256 colours with alpha, dithered: a quarter of the bytes to deflate, for art whose look survives.
    Palette,
};

// The smallest PNG we find for the pixels in that encoding, deflated at the highest level with a few row
// filter choices tried. Deterministic.
std::vector<std::uint8_t> encodePng(const Pixels& image, PngEncoding encoding);

// The pixels a Palette encoding keeps: at most 256 colours with alpha, dithered, or rounded where a palette
// would not keep the look of the picture seen at one stage pixel to `scale` pixels. Few colours also pack well
// in other lossless formats.
Pixels paletteColours(const Pixels& image, int scale = 1);

// Straight-alpha RGBA pixels of a PNG; throws when the bytes do not decode.
Pixels decodePng(const std::vector<std::uint8_t>& png);

}  // namespace assetgen
