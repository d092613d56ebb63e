/*
 * Lays the packs' images out on one labelled grid and writes it as a PNG. chooseTiles first goes
 * through the packs and thins long animations, then writeContactSheet draws one cell per remaining
 * tile, scaled to fit over a checkerboard. Tiles refer to pixels held elsewhere, so the packs must
 * stay unchanged until the sheet is drawn. The first pack in the list is the one labelled as boot.
 */
#include "contact_sheet.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "canvas.hpp"
#include "pack_writer.hpp"
#include "text.hpp"

namespace assetgen {

namespace {

constexpr int kColumns = 10;
constexpr int kCellW = 240, kCellH = 200, kLabelH = 18;

struct Tile {
    const Pixels* pixels;
    std::string label;
};

// Frames "name_N": keeps the first and three more spread across the animation.
std::vector<Tile> chooseTiles(const std::vector<const PackWriter*>& packs) {
    // Group 1 is the path up to the number and names the animation; group 3 is the frame number.
    // Numbered images in other folders do not match and are kept whole.
    static const std::regex frame("((effects|tutorials/finger)/.*_)([0-9]+)");
    std::map<std::string, int> lastFrame;
    // A pass of its own, because the choice below needs the last frame number before it meets the
    // first frame.
    for (const PackWriter* pack : packs)
        for (const auto& [path, e] : pack->assets()) {
            std::smatch m;
            if (e.kind == "image" && std::regex_match(e.path, m, frame))
                lastFrame[m[1]] = std::max(lastFrame[m[1]], std::stoi(m[3]));
        }
    std::vector<Tile> tiles;
    for (const PackWriter* pack : packs)
        for (const auto& [path, e] : pack->assets()) {
            std::string label = pack == packs.front() ? "[boot] " + e.path : e.path;
            if (e.kind == "sound") continue;
            std::smatch m;
            // Four is the least that needs thinning rules; shorter animations keep their frames.
            if (std::regex_match(e.path, m, frame) && lastFrame[m[1]] >= 4) {
                int n = std::stoi(m[3]), count = lastFrame[m[1]];
                bool keep = n == 1;
                // With 19 frames this keeps 1, 7, 13 and 19; with 4 it keeps them all.
                for (int k = 1; k <= 3; ++k) keep = keep || n == 1 + (count - 1) * k / 3;
                if (!keep) continue;
            }
            tiles.push_back({&e.pixels, label});
        }
    return tiles;
}

}  // namespace

void writeContactSheet(const std::filesystem::path& file, const std::vector<const PackWriter*>& packs) {
    std::vector<Tile> tiles = chooseTiles(packs);
    // Rounds up so a part-filled row still counts: 23 tiles make 3 rows.
    int rows = static_cast<int>((tiles.size() + kColumns - 1) / kColumns);
    Canvas sheet(kColumns * kCellW, rows * kCellH);
    cairo_t* cr = sheet.cr();
    setColor(cr, rgb(0x2A2D33));
    cairo_paint(cr);
    TextStyle label;
    label.size = 12;
    label.outlineWidth = 0;
    label.top = label.bottom = rgb(0xE8ECF2);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        double x = static_cast<double>(i % kColumns) * kCellW, y = static_cast<double>(i / kColumns) * kCellH;
        // A checkerboard shows what is transparent.
        for (int cy = 0; cy < kCellH - kLabelH - 4; cy += 12)
            for (int cx = 0; cx < kCellW - 4; cx += 12) {
                setColor(cr, ((cx + cy) / 12) % 2 ? rgb(0x8A8F98) : rgb(0x6C717A));
                cairo_rectangle(cr, x + 2 + cx, y + 2 + cy, std::min(12, kCellW - 4 - cx),
                                std::min(12, kCellH - kLabelH - 4 - cy));
                cairo_fill(cr);
            }
        cairo_surface_t* image = premultipliedSurface(*tiles[i].pixels);
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            double w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
            // Capped at 1, so small images are not enlarged. A 460 by 400 frame gets 174 / 400 =
            // 0.435 and is drawn about 200 by 174.
            double s = std::min({1.0, (kCellW - 8) / w, (kCellH - kLabelH - 8) / h});
            cairo_save(cr);
            cairo_translate(cr, x + (kCellW - w * s) / 2, y + 2 + (kCellH - kLabelH - 4 - h * s) / 2);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            std::string size = std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
            drawTextLine(cr, tiles[i].label + "  " + size, x + kCellW / 2.0, y + kCellH - 5, label, Align::Centre);
        }
        // Runs for a failed surface too, whose cell then shows just the checkerboard.
        cairo_surface_destroy(image);
    }
    std::vector<unsigned char> png = sheet.encodePng();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace assetgen
