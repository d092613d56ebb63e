#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The CRC-32 of zlib, PNG and gzip (IEEE 802.3): stb_image_write's, which it uses for the CRCs of PNG chunks,
// so that the desktop and the browser (which has no zlib) compute it with the same code.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace engine
