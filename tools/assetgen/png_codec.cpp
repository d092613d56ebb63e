#include "png_codec.hpp"

#include <libimagequant.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <stdexcept>

namespace assetgen {
namespace {

// A palette is used only where libimagequant rates the result at least this (0 to 100) and no stage pixel moves
// by more than kPaletteLargestDifference, colour weighted by its coverage, alpha as it is; other pictures are
// rounded instead.
constexpr int kPaletteMinimumQuality = 95;
constexpr int kPaletteLargestDifference = 16;

// The rows of one PNG, before deflating: a colour type, the bytes of each row, and a palette for indexed ones.
struct Raster {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int channels = 4;
    std::vector<std::uint8_t> bytes;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
};

std::vector<std::uint8_t> deflateRaster(const Raster& raster, int filters, int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("PNG encoding failed");
    }
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows(static_cast<std::size_t>(raster.height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width), static_cast<png_uint_32>(raster.height), 8,
                 raster.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raster.palette.empty()) {
        png_set_PLTE(png, info, raster.palette.data(), static_cast<int>(raster.palette.size()));
        if (!raster.paletteAlpha.empty())
            png_set_tRNS(png, info, raster.paletteAlpha.data(), static_cast<int>(raster.paletteAlpha.size()),
                         nullptr);
    }
    png_set_compression_level(png, level);
    png_set_compression_mem_level(png, MAX_MEM_LEVEL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    const std::size_t stride = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.channels);
    // libpng takes row pointers to non-const bytes but only reads them when writing.
    auto* base = const_cast<std::uint8_t*>(raster.bytes.data());
    for (int y = 0; y < raster.height; ++y)
        rows[static_cast<std::size_t>(y)] = base + stride * static_cast<std::size_t>(y);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

Raster truecolour(const Pixels& image) {
    Raster raster{image.width, image.height, PNG_COLOR_TYPE_RGB_ALPHA, 4, image.rgba, {}, {}};
    bool alpha = false;
    for (std::size_t i = 3; i < image.rgba.size() && !alpha; i += 4) alpha = image.rgba[i] != 255;
    if (alpha) return raster;
    raster.colourType = PNG_COLOR_TYPE_RGB;
    raster.channels = 3;
    raster.bytes.resize(image.rgba.size() / 4 * 3);
    for (std::size_t i = 0, o = 0; i < image.rgba.size(); i += 4, o += 3) {
        raster.bytes[o] = image.rgba[i];
        raster.bytes[o + 1] = image.rgba[i + 1];
        raster.bytes[o + 2] = image.rgba[i + 2];
    }
    return raster;
}

// What a stage pixel shows is a block of scale x scale pixels: dithering at twice the resolution may move single
// pixels further where their block, as seen, moves no more. Colour moves are weighted by the coverage of the
// pixel they are on.
int largestDifference(const Pixels& image, const Raster& indexed, int scale) {
    int largest = 0;
    for (int top = 0; top < image.height; top += scale)
        for (int left = 0; left < image.width; left += scale) {
            int weighted[3] = {}, alphaMoved = 0, count = 0;
            for (int y = top; y < std::min(top + scale, image.height); ++y)
                for (int x = left; x < std::min(left + scale, image.width); ++x, ++count) {
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                          static_cast<std::size_t>(x);
                    const std::uint8_t* original = image.rgba.data() + i * 4;
                    const png_color& colour = indexed.palette[indexed.bytes[i]];
                    const int kept[3] = {colour.red, colour.green, colour.blue};
                    for (int c = 0; c < 3; ++c) weighted[c] += (kept[c] - original[c]) * original[3];
                    alphaMoved += indexed.paletteAlpha[indexed.bytes[i]] - original[3];
                }
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(weighted[c]) / (255 * count));
            largest = std::max(largest, std::abs(alphaMoved) / count);
        }
    return largest;
}

// At most 256 colours with alpha, dithered; none when the picture cannot keep its look that way.
std::optional<Raster> indexed(const Pixels& image, int scale) {
    const std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    liq_set_quality(attr.get(), kPaletteMinimumQuality, 100);
    liq_set_speed(attr.get(), 3);
    const std::unique_ptr<liq_image, void (*)(liq_image*)> input(
        liq_image_create_rgba(attr.get(), image.rgba.data(), image.width, image.height, 0), liq_image_destroy);
    liq_result* quantized = nullptr;
    if (!input || liq_image_quantize(input.get(), attr.get(), &quantized) != LIQ_OK) return std::nullopt;
    const std::unique_ptr<liq_result, void (*)(liq_result*)> result(quantized, liq_result_destroy);
    liq_set_dithering_level(result.get(), 1.0f);
    Raster raster{image.width, image.height, PNG_COLOR_TYPE_PALETTE, 1, {}, {}, {}};
    raster.bytes.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    if (liq_write_remapped_image(result.get(), input.get(), raster.bytes.data(), raster.bytes.size()) != LIQ_OK)
        return std::nullopt;
    const liq_palette* palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        raster.palette.push_back({c.r, c.g, c.b});
        raster.paletteAlpha.push_back(c.a);
    }
    if (largestDifference(image, raster, scale) > kPaletteLargestDifference) return std::nullopt;
    return raster;
}

// Every channel rounded to the nearest of 64 even steps (at most 2 off; 0 and 255 stay): soft gradients then
// repeat enough for deflate to find them.
Pixels rounded(const Pixels& image) {
    std::uint8_t nearest[256];
    for (int v = 0; v < 256; ++v) {
        const int step = (v * 63 + 127) / 255;
        nearest[v] = static_cast<std::uint8_t>((step * 255 + 31) / 63);
    }
    Pixels out = image;
    for (std::uint8_t& v : out.rgba) v = nearest[v];
    return out;
}

// The filters are compared at a quick level, which ranks them as the highest does; the best is deflated at the
// highest.
std::vector<std::uint8_t> smallest(const Raster& raster, std::initializer_list<int> filterSets) {
    int best = PNG_ALL_FILTERS;
    std::size_t bestSize = 0;
    for (const int filters : filterSets) {
        const std::size_t size = deflateRaster(raster, filters, 3).size();
        if (bestSize == 0 || size < bestSize) {
            best = filters;
            bestSize = size;
        }
    }
    return deflateRaster(raster, best, Z_BEST_COMPRESSION);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Pixels& image, PngEncoding encoding) {
    if (encoding == PngEncoding::Palette)
        if (const std::optional<Raster> raster = indexed(image, 1))
            return smallest(*raster, {PNG_FILTER_NONE, PNG_ALL_FILTERS});
    // The adaptive choice is usually best, but flat art sometimes deflates better with one filter throughout.
    if (encoding != PngEncoding::Lossless)
        return smallest(truecolour(rounded(image)), {PNG_ALL_FILTERS, PNG_FILTER_NONE});
    return smallest(truecolour(image), {PNG_ALL_FILTERS, PNG_FILTER_NONE});
}

Pixels paletteColours(const Pixels& image, int scale) {
    const std::optional<Raster> raster = indexed(image, scale);
    if (!raster) return rounded(image);
    Pixels out{image.width, image.height, {}};
    out.rgba.resize(raster->bytes.size() * 4);
    for (std::size_t i = 0; i < raster->bytes.size(); ++i) {
        const std::uint8_t index = raster->bytes[i];
        const png_color& colour = raster->palette[index];
        std::uint8_t* p = out.rgba.data() + i * 4;
        p[0] = colour.red;
        p[1] = colour.green;
        p[2] = colour.blue;
        p[3] = raster->paletteAlpha[index];
    }
    return out;
}

Pixels decodePng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error("PNG decoding failed");
    image.format = PNG_FORMAT_RGBA;
    Pixels out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("PNG decoding failed");
    }
    return out;
}

}  // namespace assetgen
