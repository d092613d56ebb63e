/*
 * Turns encoded images into tightly packed RGBA rows, and such rows into a PNG file. A loaded
 * picture without a palette is converted straight into the result; one with a palette goes through
 * a second surface, whose rows are then copied out.
 */
#include "engine/platform/sdl/sdl_image_codec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool sdlDecodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    if (bytes.empty()) return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return false;
    // The 1 has SDL_image close the source, on failure too, so it is not closed here.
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
    // SDL_ConvertPixels takes only a format and no colour table, so paletted pictures need a
    // conversion that sees the whole surface.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Row by row, because a surface's pitch may be wider than its pixels while the result has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + row * y, static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y,
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool sdlSavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // For example, 1136 x 640 needs at least 2,908,160 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // SDL only reads from the pixels here, whatever the missing const says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    // The surface only borrowed the pixels, so the caller's buffer stays.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
