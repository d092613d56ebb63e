/*
 * Converts between cairo's premultiplied 32-bit pixels and the straight-alpha RGBA bytes of
 * Pixels, one function for each direction. Both walk the cairo side by its stride, since its rows
 * may be padded, while the Pixels side is tightly packed.
 */
#include "pixels.hpp"

#include <cstring>

#include "canvas.hpp"

namespace assetgen {

Pixels straightPixels(const Canvas& canvas) {
    // Pending drawing must reach the image's memory before its bytes are read directly.
    cairo_surface_flush(canvas.surface());
    Pixels out{canvas.pixelWidth(), canvas.pixelHeight(), {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    std::uint8_t* o = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < out.width; ++x, o += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            const std::uint32_t alpha = pixel >> 24;
            // Nothing can be divided out at zero alpha, so the colour becomes black too.
            if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. Premultiplied colour never exceeds alpha, so the result fits a byte.
            o[0] = static_cast<std::uint8_t>((((pixel >> 16) & 0xff) * 255 + alpha / 2) / alpha);
            o[1] = static_cast<std::uint8_t>((((pixel >> 8) & 0xff) * 255 + alpha / 2) / alpha);
            o[2] = static_cast<std::uint8_t>(((pixel & 0xff) * 255 + alpha / 2) / alpha);
            o[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return out;
}

cairo_surface_t* premultipliedSurface(const Pixels& pixels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Divides by 255 with rounding, using only shifts: alpha 128 and colour 128 give t = 16512,
    // then (16512 + 64) >> 8 = 64.
    const auto multiply = [](std::uint32_t alpha, std::uint32_t colour) {
        const std::uint32_t t = alpha * colour + 0x80;
        return (t + (t >> 8)) >> 8;
    };
    const std::uint8_t* in = pixels.rgba.data();
    for (int y = 0; y < pixels.height; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pixels.width; ++x, in += 4) {
            const std::uint32_t alpha = in[3];
            std::uint32_t pixel = 0;
            if (alpha == 255)
                pixel = 0xff000000u | static_cast<std::uint32_t>(in[0]) << 16 |
                        static_cast<std::uint32_t>(in[1]) << 8 | in[2];
            else if (alpha != 0)
                pixel = alpha << 24 | multiply(alpha, in[0]) << 16 | multiply(alpha, in[1]) << 8 |
                        multiply(alpha, in[2]);
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
    // Tells cairo that the memory was changed behind its back, so that later drawing uses these
    // pixels.
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace assetgen
