#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// PNG in and out through SDL_image, shared by the window and the headless platforms. Decoding is safe on a
// worker thread.
bool sdlDecodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image);
bool sdlSavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
