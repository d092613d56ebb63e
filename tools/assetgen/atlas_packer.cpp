/*
 * Packs images into atlas pages: trims transparent margins, assigns each image a place, then
 * copies the pixels with a border of repeated edges. Placement is settled for every image before a
 * page is allocated, because a page is only as large as its contents need. An image's index serves
 * as its rectangle's id, which ties the packer's results back to the frames.
 */
#include "atlas_packer.hpp"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace assetgen {
namespace {

// Pixels to drop from each side, not coordinates.
struct Trim {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Finds the box of pixels with non-zero alpha and widens it by one pixel where the image has room.
// With width 10 and visible columns 3 to 5, the kept columns are 2 to 6, so left is 2, right is 3
// and the stored width is 5.
Trim findTrim(const Pixels& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    const std::uint8_t* alpha = image.rgba.data() + 3;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, alpha += 4) {
            if (*alpha == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            // Rows are visited in increasing order, so the latest hit is the maximum.
            maxY = y;
        }
    // A fully transparent image keeps just its top left pixel, so it still has a region to store.
    if (maxX < 0) return {0, 0, image.width - 1, image.height - 1};
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(image.width - 1, maxX + 1);
    maxY = std::min(image.height - 1, maxY + 1);
    return {minX, minY, image.width - 1 - maxX, image.height - 1 - maxY};
}

// Looks at the whole image, margins included; one pixel below alpha 255 is enough to fail.
bool isOpaque(const Pixels& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

// Copies the stored region of an image onto a page at (x, y) and extrudes its edges into the border.
void blit(Pixels& page, const Pixels& image, const AtlasFrame& frame) {
    const auto at = [&page](int px, int py) {
        return page.rgba.data() + (static_cast<std::size_t>(py) * page.width + px) * 4;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    for (int row = 0; row < frame.height; ++row) {
        const std::uint8_t* in =
            image.rgba.data() + (static_cast<std::size_t>(row + frame.trimTop) * image.width + frame.trimLeft) * 4;
        std::uint8_t* out = at(frame.x, frame.y + row);
        std::memcpy(out, in, rowBytes);
        // Repeats the row's first pixel to the left and its last to the right, 4 bytes per pixel.
        for (int b = 1; b <= kAtlasBorder; ++b) {
            std::memcpy(out - 4 * b, in, 4);
            std::memcpy(out + rowBytes + 4 * (b - 1), in + rowBytes - 4, 4);
        }
    }
    // The rows above and below repeat the first and last rows, corners included.
    const std::size_t framed = rowBytes + 8 * kAtlasBorder;
    // Has to follow the loop above: it copies rows whose side borders are already filled, which is
    // how the corners get their colour.
    for (int b = 1; b <= kAtlasBorder; ++b) {
        std::memcpy(at(frame.x - kAtlasBorder, frame.y - b), at(frame.x - kAtlasBorder, frame.y), framed);
        std::memcpy(at(frame.x - kAtlasBorder, frame.y + frame.height - 1 + b),
                    at(frame.x - kAtlasBorder, frame.y + frame.height - 1), framed);
    }
}

}  // namespace

AtlasPages packAtlas(const std::vector<const Pixels*>& images, int pageSize) {
    AtlasPages atlas;
    atlas.frames.resize(images.size());
    std::vector<stbrp_rect> pending;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Pixels& image = *images[i];
        const Trim trim = findTrim(image);
        AtlasFrame& frame = atlas.frames[i];
        frame.width = image.width - trim.left - trim.right;
        frame.height = image.height - trim.top - trim.bottom;
        frame.trimLeft = trim.left;
        frame.trimTop = trim.top;
        frame.trimRight = trim.right;
        frame.trimBottom = trim.bottom;
        frame.naturalWidth = image.width;
        frame.naturalHeight = image.height;
        frame.opaque = isOpaque(image);
        // The rectangle includes the border on both sides, so a stored width of 100 asks for 102.
        pending.push_back(
            {static_cast<int>(i), frame.width + 2 * kAtlasBorder, frame.height + 2 * kAtlasBorder, 0, 0, 0});
    }

    std::vector<std::pair<int, int>> sizes;
    // An image too large for a shared page gets one of its own, exactly its size.
    std::erase_if(pending, [&](const stbrp_rect& r) {
        // The border counts here: at a page size of 2048 a stored side of 2046 still fits, while
        // 2047 gets its own page.
        if (r.w <= pageSize && r.h <= pageSize) return false;
        AtlasFrame& frame = atlas.frames[static_cast<std::size_t>(r.id)];
        // Taken before the size is appended, so it is the index of the page about to be added.
        // Oversized images thus hold the first pages.
        frame.page = static_cast<int>(sizes.size());
        frame.x = frame.y = kAtlasBorder;
        sizes.emplace_back(r.w, r.h);
        return true;
    });
    // One node per pixel of width lets stb_rect_pack work without rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(pageSize));
    // Each round fills one fresh page and carries the leftovers on. It ends because anything still
    // pending fits an empty page, so every round places at least one rectangle.
    while (!pending.empty()) {
        const int page = static_cast<int>(sizes.size());
        std::vector<stbrp_rect> left;
        int width = 0, height = 0;
        stbrp_context context;
        stbrp_init_target(&context, pageSize, pageSize, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&context, pending.data(), static_cast<int>(pending.size()));
        for (const stbrp_rect& r : pending) {
            if (!r.was_packed) {
                left.push_back(r);
                continue;
            }
            AtlasFrame& frame = atlas.frames[static_cast<std::size_t>(r.id)];
            frame.page = page;
            frame.x = r.x + kAtlasBorder;
            frame.y = r.y + kAtlasBorder;
            // Tracks the extent really used, so the last, partly filled page is not stored at full
            // size.
            width = std::max(width, r.x + r.w);
            height = std::max(height, r.y + r.h);
        }
        sizes.emplace_back(width, height);
        pending = std::move(left);
    }

    // Zero filled, so the gaps between images stay transparent.
    for (const auto& [width, height] : sizes)
        atlas.pages.push_back(
            {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)});
    for (std::size_t i = 0; i < images.size(); ++i)
        blit(atlas.pages[static_cast<std::size_t>(atlas.frames[i].page)], *images[i], atlas.frames[i]);
    return atlas;
}

}  // namespace assetgen
