/*
 * Converts between RGBA pixels and WebP bytes in memory through libwebp. Encoding fills a config,
 * imports the pixels into a picture and collects the output in a memory writer; decoding sizes its
 * buffer from the header first. Failures in either direction are thrown as std::runtime_error.
 */
#include "webp_codec.hpp"

#include <webp/decode.h>
#include <webp/encode.h>

#include <cstring>
#include <stdexcept>

namespace assetgen {

std::vector<std::uint8_t> encodeWebp(const Pixels& image, WebpEncoding encoding) {
    WebPConfig config;
    if (!WebPConfigInit(&config)) throw std::runtime_error("libwebp: version mismatch");
    if (encoding.lossless) {
        WebPConfigLosslessPreset(&config, encoding.effort);
    } else {
        config.lossless = 0;
        config.quality = encoding.quality;
        config.method = encoding.effort;
        config.use_sharp_yuv = 1;
        config.alpha_quality = 100;
        config.alpha_filtering = 2;
    }
    // Applies to both modes: without it the encoder may change the colour under fully transparent
    // pixels.
    config.exact = 1;
    config.thread_level = 0;

    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw std::runtime_error("libwebp: version mismatch");
    // Must be set before the import, which would otherwise convert the pixels to YUV and lose
    // colour that lossless coding needs.
    picture.use_argb = 1;
    picture.width = image.width;
    picture.height = image.height;
    if (!WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4))
        throw std::runtime_error("WebP encoding failed: out of memory");
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // The result is held back so that the picture and the writer's memory are released on failure
    // too, before the throw.
    const bool encoded = WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    std::vector<std::uint8_t> bytes(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    if (!encoded) throw std::runtime_error("WebP encoding failed");
    return bytes;
}

Pixels decodeWebp(const std::vector<std::uint8_t>& webp) {
    Pixels out;
    if (!WebPGetInfo(webp.data(), webp.size(), &out.width, &out.height))
        throw std::runtime_error("WebP decoding failed");
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    if (!WebPDecodeRGBAInto(webp.data(), webp.size(), out.rgba.data(), out.rgba.size(), out.width * 4))
        throw std::runtime_error("WebP decoding failed");
    return out;
}

}  // namespace assetgen
