#include "engine/platform/sdl/sdl_image_codec.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>

#include <cstring>

namespace engine {
namespace {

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
    return WebPDecodeRGBAInto(bytes.data(), bytes.size(), image.rgba.data(), image.rgba.size(), width * 4) !=
           nullptr;
}

}  // namespace

bool sdlDecodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    if (bytes.empty()) return false;
    if (isWebp(bytes)) return decodeWebp(bytes, image);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return false;
    SDL_Surface* loaded = IMG_Load_RW(source, 1);
    if (!loaded) return false;
    // Straight into the image where SDL can convert pixels itself: a page is megabytes, and a copy less is
    // megabytes less at the loader's peak.
    if (!loaded->format->palette) {
        image.width = loaded->w;
        image.height = loaded->h;
        image.rgba.resize(static_cast<std::size_t>(loaded->w) * static_cast<std::size_t>(loaded->h) * 4);
        SDL_LockSurface(loaded);
        const bool converted =
            SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                              SDL_PIXELFORMAT_RGBA32, image.rgba.data(), loaded->w * 4) == 0;
        SDL_UnlockSurface(loaded);
        SDL_FreeSurface(loaded);
        return converted;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + row * y, static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y,
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool sdlImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    if (isWebp(bytes)) return WebPGetInfo(bytes.data(), bytes.size(), &width, &height) != 0;
    // A PNG: the signature, then the IHDR chunk with the width and height as big-endian words.
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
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
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // SDL only reads from the pixels here, whatever the missing const says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
