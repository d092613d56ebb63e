/*
 * Turns picture bytes into RGBA pixels, reads a picture's size from its header alone, and writes
 * pixels out as PNG. The format is told from the leading bytes, never from a file name: WebP goes
 * to libwebp, anything else is treated as PNG. Nothing is shared between calls.
 */
#include "engine/platform/sdl/sdl_image_codec.hpp"

#include <webp/decode.h>

#include <cstring>
#include <fstream>

#include "engine/display/png_codec.hpp"

namespace engine {
namespace {

// Bytes 4 to 7 hold the RIFF length, so they are skipped; the size test keeps both comparisons in
// bounds.
bool isWebp(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

// Straight into the buffer that is uploaded: no surface and no conversion in between.
bool decodeWebp(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return false;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // The stride of width * 4 packs rows without padding. On failure the image keeps its size and
    // buffer, so only the result counts.
    return WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.rgba.data(), image.rgba.size(), width * 4) !=
           nullptr;
}

}  // namespace

bool sdlDecodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    if (bytes.empty()) return false;
    return isWebp(bytes) ? decodeWebp(bytes, image) : decodePng(bytes, image);
}

bool sdlImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    if (isWebp(bytes)) return WebPGetInfo(bytes.data(), bytes.size(), &width, &height) != 0;
    // A PNG: the signature, then the IHDR chunk with the width and height as big-endian words.
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach the end of the height: signature 8, chunk length 4, type 4, width 4, height
    // 4.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    // Bytes 00 00 04 70 give 1136. Widening first keeps the shift by 24 out of the sign bit.
    const auto word = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    const std::uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool sdlSavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> png;
    // Encoding comes before opening, which truncates, so a failed encode leaves an existing file
    // intact.
    if (!encodePng(width, height, rgba, png)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first brings out buffered write errors; a file that never opened also ends as
    // false.
    return static_cast<bool>(out.flush());
}

}  // namespace engine
