#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// PNG in and out with stb, the same on every platform (every browser included), so each decodes the same pixels.
bool decodePng(const std::vector<std::uint8_t>& bytes, DecodedImage& image);
bool encodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png);

}  // namespace engine
