/*
 * Trims images, arranges them on pages and copies their pixels there, once for each set of the
 * same images at different scales. packAtlas first works out a single layout in stage pixels from
 * what visibleBox finds in all the sets, then multiplies that layout by each set's scale and lets
 * blit fill the pages. Frames are in stage pixels until that multiplication and in the set's
 * pixels after it, and blit needs the latter.
 */
#include "atlas_packer.hpp"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace assetgen {
namespace {

struct Trim {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The box of an image's visible pixels in stage pixels, rounded outwards, with one stage pixel of transparent
// edge left on each side so that filtering at the visible edge samples what it would untrimmed: [x0, x1) x
// [y0, y1). An image with nothing visible keeps its top-left stage pixel.
struct Box {
    int x0, y0, x1, y1;
};

// The alpha pointer moves on in the loop header, so a skipped transparent pixel still advances it
// in step with x.
Box visibleBox(const Pixels& image, int scale) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    const std::uint8_t* alpha = image.rgba.data() + 3;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, alpha += 4) {
            if (*alpha == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            // Rows are visited from top to bottom, so the latest visible row is the largest
            // without a comparison.
            maxY = y;
        }
    if (maxX < 0) return {0, 0, 1, 1};
    // The end is exclusive, so + 2 is one to pass the last visible pixel and one for the
    // transparent edge. At scale 2, visible columns 10 to 17 are stage pixels 5 to 8 and give [4,
    // 10), cut to the image where that would overrun it.
    const int width = image.width / scale, height = image.height / scale;
    return {std::max(0, minX / scale - 1), std::max(0, minY / scale - 1), std::min(width, maxX / scale + 2),
            std::min(height, maxY / scale + 2)};
}

bool isOpaque(const Pixels& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

// Copies the stored region of an image onto a page at (x, y) and extrudes its edges into a border `border`
// pixels wide.
void blit(Pixels& page, const Pixels& image, const AtlasFrame& frame, int border) {
    const auto at = [&page](int px, int py) {
        return page.rgba.data() + (static_cast<std::size_t>(py) * page.width + px) * 4;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    for (int row = 0; row < frame.height; ++row) {
        // Skips the trimmed rows and columns, so the first byte read is the stored region's
        // top-left pixel.
        const std::uint8_t* in =
            image.rgba.data() + (static_cast<std::size_t>(row + frame.trimTop) * image.width + frame.trimLeft) * 4;
        std::uint8_t* out = at(frame.x, frame.y + row);
        std::memcpy(out, in, rowBytes);
        for (int b = 1; b <= border; ++b) {
            std::memcpy(out - 4 * b, in, 4);
            std::memcpy(out + rowBytes + 4 * (b - 1), in + rowBytes - 4, 4);
        }
    }
    // The rows above and below repeat the first and last rows, corners included.
    const std::size_t framed = rowBytes + 8 * static_cast<std::size_t>(border);
    // The source rows are read from the page, not from the image, because there they already carry
    // their side borders; this has to follow the loop above. With a width of 10 and a border of 2,
    // each copy is 14 pixels or 56 bytes.
    for (int b = 1; b <= border; ++b) {
        std::memcpy(at(frame.x - border, frame.y - b), at(frame.x - border, frame.y), framed);
        std::memcpy(at(frame.x - border, frame.y + frame.height - 1 + b),
                    at(frame.x - border, frame.y + frame.height - 1), framed);
    }
}

}  // namespace

std::vector<AtlasPages> packAtlas(const std::vector<ScaledImages>& sets, int pageSize) {
    if (sets.empty()) return {};
    const std::size_t count = sets.front().images.size();
    for (const ScaledImages& set : sets) {
        if (set.images.size() != count) throw std::logic_error("atlas sets of different images");
        // Each size is divided down to stage pixels and multiplied up again: 200 pixels at scale 2
        // call for 300 at scale 3. The first set is compared with itself too, so 201 pixels at
        // scale 2 throw, and the divisions further down leave no remainder.
        for (std::size_t i = 0; i < count; ++i)
            if (set.images[i]->width != sets.front().images[i]->width / sets.front().scale * set.scale ||
                set.images[i]->height != sets.front().images[i]->height / sets.front().scale * set.scale)
                throw std::logic_error("an image is not the same size in stage pixels in every set");
    }

    // The layout, in stage pixels.
    std::vector<AtlasFrame> layout(count);
    std::vector<stbrp_rect> pending;
    for (std::size_t i = 0; i < count; ++i) {
        const ScaledImages& first = sets.front();
        const int width = first.images[i]->width / first.scale, height = first.images[i]->height / first.scale;
        Box box = visibleBox(*first.images[i], first.scale);
        // The union of the boxes keeps a faint edge pixel that is visible at only one of the
        // scales.
        for (const ScaledImages& set : sets) {
            const Box b = visibleBox(*set.images[i], set.scale);
            box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        }
        AtlasFrame& frame = layout[i];
        frame.width = box.x1 - box.x0;
        frame.height = box.y1 - box.y0;
        frame.trimLeft = box.x0;
        frame.trimTop = box.y0;
        frame.trimRight = width - box.x1;
        frame.trimBottom = height - box.y1;
        frame.naturalWidth = width;
        frame.naturalHeight = height;
        // The id is the index into layout. It has to travel with the rectangle, since positions in
        // pending shift as entries are taken out.
        pending.push_back(
            {static_cast<int>(i), frame.width + 2 * kAtlasBorder, frame.height + 2 * kAtlasBorder, 0, 0, 0});
    }

    std::vector<std::pair<int, int>> sizes;
    // An image too large for a shared page gets one of its own, exactly its size.
    std::erase_if(pending, [&](const stbrp_rect& r) {
        // The border counts towards the size: a stored width of 2047 needs 2049 and does not fit a
        // 2048 page.
        if (r.w <= pageSize && r.h <= pageSize) return false;
        AtlasFrame& frame = layout[static_cast<std::size_t>(r.id)];
        // A page's number is its index in sizes, so it is read before the page's own size is
        // added.
        frame.page = static_cast<int>(sizes.size());
        frame.x = frame.y = kAtlasBorder;
        sizes.emplace_back(r.w, r.h);
        return true;
    });
    // With one node for each column of the page the packer works to the exact pixel.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(pageSize));
    // Each rectangle left here fits an empty page, so every round places at least one and the loop
    // ends.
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
            AtlasFrame& frame = layout[static_cast<std::size_t>(r.id)];
            frame.page = page;
            frame.x = r.x + kAtlasBorder;
            frame.y = r.y + kAtlasBorder;
            // The page is cut down to the furthest right and bottom edges in use, borders
            // included.
            width = std::max(width, r.x + r.w);
            height = std::max(height, r.y + r.h);
        }
        sizes.emplace_back(width, height);
        pending = std::move(left);
    }

    std::vector<AtlasPages> out;
    for (const ScaledImages& set : sets) {
        const int k = set.scale;
        AtlasPages& atlas = out.emplace_back();
        for (const auto& [width, height] : sizes)
            atlas.pages.push_back(
                {width * k, height * k,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width * k) * height * k * 4, 0)});
        for (std::size_t i = 0; i < count; ++i) {
            AtlasFrame frame = layout[i];
            // The page number is left out because it is an index and not a length.
            for (int* v : {&frame.x, &frame.y, &frame.width, &frame.height, &frame.trimLeft, &frame.trimTop,
                           &frame.trimRight, &frame.trimBottom, &frame.naturalWidth, &frame.naturalHeight})
                *v *= k;
            // Judged on this set's own pixels, since the layout shared by the sets holds no alpha.
            frame.opaque = isOpaque(*set.images[i]);
            blit(atlas.pages[static_cast<std::size_t>(frame.page)], *set.images[i], frame, kAtlasBorder * k);
            atlas.frames.push_back(frame);
        }
    }
    return out;
}

}  // namespace assetgen
