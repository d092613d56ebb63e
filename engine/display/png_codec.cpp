/*
 * Converts between PNG bytes and tightly packed RGBA pixels, four bytes each, through stb, and
 * reports failure as false. The stb function bodies are compiled here, so defining the two
 * implementation macros in another source file of the program would give duplicate symbols.
 */
#include "engine/display/png_codec.hpp"

#include <climits>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool decodePng(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    // stb takes the length as an int, which the cast below could not hold for a longer buffer.
    if (bytes.empty() || bytes.size() > INT_MAX) return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    image.width = width;
    image.height = height;
    // Widened before multiplying: 30000 x 30000 x 4 is 3.6 billion, past a 32-bit int.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool encodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // From here the old contents are lost even if encoding fails; a rejected size leaves them
    // alone.
    png.clear();
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    return stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine
