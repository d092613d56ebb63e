// The PNG header the loader reads to lay out its atlas before anything is decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/assets/png_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = engine::pngSize(std::span(data, size));
    if (image && (image->width <= 0 || image->height <= 0 || image->width > 16384 || image->height > 16384))
        std::abort();
    return 0;
}
