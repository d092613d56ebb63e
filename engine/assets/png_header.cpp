/*
 * Takes an image's width and height from the fixed place a PNG keeps them, without walking chunks
 * or checking a CRC.
 */
#include "engine/assets/png_header.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace engine {

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature fills 8 bytes, then chunk length, type, width and height take 4 each, 24 in
    // all. Testing the size first keeps every later read in bounds.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + 12, 4) != "IHDR")
        return std::nullopt;
    const auto big = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const std::uint32_t width = big(16), height = big(20);
    constexpr std::uint32_t kLargest = 16384;
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
