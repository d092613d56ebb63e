/*
 * Computes the checksum with zlib, piece by piece because zlib takes lengths as uInt, which can be
 * narrower than size_t.
 */
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "engine/storage/crc32.hpp"

namespace engine {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // An empty span skips the loop and gives 0.
    uLong crc = ::crc32(0L, Z_NULL, 0);
    std::span<const std::uint8_t> left = bytes;
    while (!left.empty()) {
        const std::size_t piece = std::min<std::size_t>(left.size(), std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, left.data(), static_cast<uInt>(piece));
        left = left.subspan(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace engine
