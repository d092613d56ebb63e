#pragma once

#include <vector>

#include "pixels.hpp"

namespace assetgen {

// Pages of up to this size square, in stage pixels; an image too large for one gets a page of its own.
constexpr int kAtlasPageSize = 2048;
// Every stored image is framed by a copy of its own edge pixels, so filtering under scaling never pulls in a
// neighbour's colours; in stage pixels.
constexpr int kAtlasBorder = 1;

// Where one image went: its stored (trimmed) region on a page, the margins trimmed off each side and its
// natural size. Fully transparent margins go, but a one-pixel transparent edge stays on each trimmed side so
// that filtering at the visible edge samples what it would untrimmed.
struct AtlasFrame {
    int page = 0;  // within the group
    int x = 0;
    int y = 0;
    int width = 0;  // stored
    int height = 0;
    int trimLeft = 0;
    int trimTop = 0;
    int trimRight = 0;
    int trimBottom = 0;
    int naturalWidth = 0;
    int naturalHeight = 0;
    bool opaque = false;  // every pixel of the image has alpha 255
};

struct AtlasPages {
    std::vector<Pixels> pages;
    std::vector<AtlasFrame> frames;  // in the order of the images given
};

// One set of the same images, each drawn at `scale` pixels per stage pixel.
struct ScaledImages {
    int scale = 1;
    std::vector<const Pixels*> images;
};

// Trims the images and packs them onto as few pages as they fit, filling each page before the next, in the
// order given where the packer has a choice. Deterministic. Several sets of the same images are packed once, in
// stage pixels, each image trimmed to what any set shows of it; every set's frames and pages are that layout
// times its scale, so that the sets place each image on the same page at the same place. One result a set.
std::vector<AtlasPages> packAtlas(const std::vector<ScaledImages>& sets, int pageSize = kAtlasPageSize);

}  // namespace assetgen
