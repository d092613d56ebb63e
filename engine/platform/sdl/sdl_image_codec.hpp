#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// Pictures in and out, shared by the window and the headless platforms: WebP (the packs' pages) decoded by
// libwebp, PNG with the engine's own codec both ways. Decoding is safe on a worker thread.
bool sdlDecodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image);
// The size in a WebP's or a PNG's header.
bool sdlImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);
bool sdlSavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
