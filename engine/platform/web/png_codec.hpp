#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// PNG in and out with stb_image, in the module itself, so that every browser decodes the same pixels.
bool decodePng(const std::vector<std::uint8_t>& bytes, DecodedImage& image);
bool encodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png);

}  // namespace engine
