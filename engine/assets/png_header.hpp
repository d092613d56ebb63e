#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/assets/atlas.hpp"

namespace engine {

// The size a PNG's IHDR chunk gives, read before any decoding so that the atlas can be laid out first; none
// when the bytes do not open as a PNG or the size is 0 or too large to address a page in int pixels.
std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes);

}  // namespace engine
