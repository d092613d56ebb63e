#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Image, Font, Sound };

// Where a picture lies on an atlas page: its stored region, the transparent margins trimmed off each side and
// so its natural size, and whether every pixel is opaque.
struct AtlasFrame {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // stored
    int height = 0;
    int trimLeft = 0;
    int trimTop = 0;
    int trimRight = 0;
    int trimBottom = 0;
    bool opaque = false;

    int naturalWidth() const { return trimLeft + width + trimRight; }
    int naturalHeight() const { return trimTop + height + trimBottom; }
};

struct ManifestPage {
    std::string file;  // relative to the pack folder
    int width = 0;
    int height = 0;
    std::uint64_t bytes = 0;
};

struct ManifestEntry {
    std::string path;  // as the game asks for it, without extension
    AssetKind kind = AssetKind::Image;
    std::string file;         // fonts and sounds: relative to the pack folder
    std::uint64_t bytes = 0;  // fonts and sounds: the file's size (pages count on their own)
    AtlasFrame frame;         // images, and a font's page
};

struct Manifest {
    // Page pixels per stage pixel: 1, or 2 for a pack drawn at twice the resolution. Frames are in page pixels.
    int scale = 1;
    std::vector<ManifestPage> pages;
    std::vector<ManifestEntry> entries;
    // Every file the pack reads: the pages, the fonts' descriptions and the sounds kept.
    std::uint64_t totalBytes() const;
};

// The lower-case extension of a file name, without the dot; empty when it has none.
std::string fileExtension(std::string_view file);

// The group of an atlas page, from its file's name: "pages/hangar_1.webp" is of "hangar", the number telling
// the pages of one group apart.
std::string pageGroupOf(std::string_view file);

// A relative file name that stays inside the folder it is relative to.
bool staysInside(std::string_view relativeFile);

// Reads `{"pack": name, "scale": pixels per stage pixel (1 when left out), "pages": [{"file", "width", "height",
// "bytes"}...], "assets": [{"path", "kind", "file", "bytes", "frame": {"page", "rect": [x, y, w, h], "trim": [l,
// t, r, b], "size": [w, h], "opaque"}}...]}` and keeps what this device can use: of a sound listed in several
// encodings, the first one `canPlay` accepts. Throws std::runtime_error with the reason when the text does not
// parse, names another pack, gives a scale below 1, lists a path twice, leaves the pack folder, places a frame
// outside its page, at odds with its size or not a whole number of stage pixels in size, or offers a sound in no
// playable encoding.
Manifest parseManifest(std::string_view text, std::string_view packName,
                       const std::function<bool(const std::string& extension)>& canPlay);

}  // namespace engine
