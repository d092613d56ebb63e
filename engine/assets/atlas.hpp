#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/platform/platform.hpp"

namespace engine {

// Pages of up to kAtlasPageSize square; an image too large for one gets a page of its own.
constexpr int kAtlasPageSize = 2048;
// Every image is framed by a copy of its own edge pixels, so filtering under scaling never pulls in a
// neighbour's colours.
constexpr int kAtlasBorder = 1;

struct AtlasLayout {
    struct Placement {
        int page = 0;
        int x = 0;  // the image's top-left on its page, inside its border
        int y = 0;
    };
    struct PageSize {
        int width = 0;
        int height = 0;
    };
    std::vector<Placement> placements;  // in the order of the images given
    std::vector<PageSize> pages;        // each as small as its images allow
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

AtlasLayout layoutAtlas(std::span<const ImageSize> images, int pageSize = kAtlasPageSize);

// Copies an image onto a page (RGBA rows of `pageWidth`) at (x, y) and extrudes its edges into the border.
void blitWithBorder(std::vector<std::uint8_t>& page, int pageWidth, const DecodedImage& image, int x, int y);

// Every alpha 255.
bool isOpaque(const DecodedImage& image);

// What trimming leaves of an image: its fully transparent margins go, but a one-pixel transparent edge stays
// on each trimmed side so that filtering at the image's visible edge samples what it would untrimmed. An
// image with no visible pixel keeps one transparent pixel.
struct TrimBox {
    int left = 0;
    int top = 0;
    int right = 0;  // margins left out on each side
    int bottom = 0;
};

TrimBox findTrim(const DecodedImage& image);

// Cuts the image down to what `trim` keeps.
void applyTrim(DecodedImage& image, const TrimBox& trim);

}  // namespace engine
