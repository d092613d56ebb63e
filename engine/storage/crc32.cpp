#include <climits>

#include "engine/storage/crc32.hpp"

// Every function of this copy is static, so it does not meet the PNG encoder's copy at link time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // A save code is a few hundred bytes; anything near INT_MAX is not one.
    if (bytes.size() > INT_MAX) return 0;
    return stbiw__crc32(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

}  // namespace engine
