/*
 * Arranges images on atlas pages, copies their pixels there with a repeated edge, and finds and
 * cuts transparent margins. A placement from layoutAtlas points at the image itself, inside its
 * border, which is the position blitWithBorder expects. findTrim only measures and applyTrim
 * changes the image, so trimming has to come before the sizes are taken for a layout of trimmed
 * images.
 */
#include "engine/assets/atlas.hpp"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace engine {

AtlasLayout layoutAtlas(std::span<const ImageSize> images, int pageSize) {
    AtlasLayout layout;
    layout.placements.resize(images.size());

    std::vector<stbrp_rect> pending;
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int w = images[i].width + 2 * kAtlasBorder;
        const int h = images[i].height + 2 * kAtlasBorder;
        // Both borders count: with a 2048 page an image 2046 wide still shares pages, while one
        // 2047 wide needs 2049 and gets a page of exactly its framed size.
        if (w > pageSize || h > pageSize) {
            layout.placements[i] = {static_cast<int>(layout.pages.size()), kAtlasBorder, kAtlasBorder};
            layout.pages.push_back({w, h});
            continue;
        }
        // The id carries the image's index, because the position in this list changes as packed
        // rects drop out from round to round.
        pending.push_back({static_cast<int>(i), w, h, 0, 0, 0});
    }

    // With at least as many nodes as the page is wide, stb_rect_pack does not have to round widths
    // up.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(pageSize));
    // Each round fills one page and carries the rest over. The loop ends because every pending
    // rect fits an empty page, so a round places at least one.
    while (!pending.empty()) {
        stbrp_context context;
        stbrp_init_target(&context, pageSize, pageSize, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&context, pending.data(), static_cast<int>(pending.size()));

        const int page = static_cast<int>(layout.pages.size());
        AtlasLayout::PageSize size;
        std::vector<stbrp_rect> left;
        for (const stbrp_rect& r : pending) {
            if (!r.was_packed) {
                left.push_back(r);
                continue;
            }
            layout.placements[static_cast<std::size_t>(r.id)] = {page, r.x + kAtlasBorder,
                                                                 r.y + kAtlasBorder};
            size.width = std::max(size.width, r.x + r.w);
            size.height = std::max(size.height, r.y + r.h);
        }
        layout.pages.push_back(size);
        pending = std::move(left);
    }
    return layout;
}

// The caller leaves kAtlasBorder pixels free around the image on the page, as nothing here checks
// bounds.
void blitWithBorder(std::vector<std::uint8_t>& page, int pageWidth, const DecodedImage& image, int x, int y) {
    const auto row = [&](int py) { return page.data() + (static_cast<std::size_t>(py) * pageWidth) * 4; };
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int iy = 0; iy < image.height; ++iy) {
        std::uint8_t* out = row(y + iy) + static_cast<std::size_t>(x) * 4;
        const std::uint8_t* in = image.rgba.data() + static_cast<std::size_t>(iy) * rowBytes;
        std::memcpy(out, in, rowBytes);
        // The side borders are written first, since the border rows below are copied from whole
        // framed rows and take their corners from them.
        for (int b = 1; b <= kAtlasBorder; ++b) {
            std::memcpy(out - 4 * b, in, 4);
            std::memcpy(out + rowBytes + 4 * (b - 1), in + rowBytes - 4, 4);
        }
    }
    // The rows above and below repeat the first and last rows, corners included.
    const std::size_t framedBytes = rowBytes + 8 * kAtlasBorder;
    const std::size_t left = static_cast<std::size_t>(x - kAtlasBorder) * 4;
    for (int b = 1; b <= kAtlasBorder; ++b) {
        std::memcpy(row(y - b) + left, row(y) + left, framedBytes);
        std::memcpy(row(y + image.height - 1 + b) + left, row(y + image.height - 1) + left, framedBytes);
    }
}

bool isOpaque(const DecodedImage& image) {
    // Plain pointers: this runs over every pixel of a pack, and debug builds do not inline operator[].
    const std::uint8_t* const end = image.rgba.data() + image.rgba.size();
    for (const std::uint8_t* alpha = image.rgba.data() + 3; alpha < end; alpha += 4)
        if (*alpha != 255) return false;
    return true;
}

TrimBox findTrim(const DecodedImage& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    // Plain pointers, as in isOpaque: every pixel of a pack passes here.
    const std::uint8_t* alpha = image.rgba.data() + 3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x, alpha += 4) {
            if (*alpha == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    // maxX still at -1 means that no pixel had any alpha.
    if (maxX < 0) {
        if (image.width <= 0 || image.height <= 0) return {};
        // Keeps the top-left pixel: a 10 by 6 image gets margins 0, 0, 9 and 5, which leaves 1 by
        // 1.
        return {0, 0, image.width - 1, image.height - 1};
    }
    // Gives back one transparent pixel a side where there is one. With a width of 10 and columns 3
    // to 5 visible, columns 2 to 6 stay, so the left margin is 2 and the right one 10 - 1 - 6 = 3.
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(image.width - 1, maxX + 1);
    maxY = std::min(image.height - 1, maxY + 1);
    return {minX, minY, image.width - 1 - maxX, image.height - 1 - maxY};
}

void applyTrim(DecodedImage& image, const TrimBox& trim) {
    if (trim.left == 0 && trim.top == 0 && trim.right == 0 && trim.bottom == 0) return;
    const int width = image.width - trim.left - trim.right, height = image.height - trim.top - trim.bottom;
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // inRow still uses the untrimmed width, so the image's size may change only after the copy.
    const std::size_t inRow = static_cast<std::size_t>(image.width) * 4,
                      outRow = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(kept.data() + static_cast<std::size_t>(y) * outRow,
                    image.rgba.data() + static_cast<std::size_t>(y + trim.top) * inRow +
                        static_cast<std::size_t>(trim.left) * 4,
                    outRow);
    image.width = width;
    image.height = height;
    image.rgba = std::move(kept);
}

}  // namespace engine
