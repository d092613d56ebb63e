#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The CRC-32 of zlib, PNG and gzip (IEEE 802.3). zlib's on the desktop; in the browser, which has no zlib,
// stb_image_write's, which it uses for the CRCs of PNG chunks.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace engine
