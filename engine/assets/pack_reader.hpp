#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/atlas.hpp"
#include "engine/assets/manifest.hpp"
#include "engine/display/bitmap_font.hpp"
#include "engine/platform/audio_device.hpp"

namespace engine {

class Platform;

// A fault of the pack, worded for the report: "pack 'game': cannot decode 'gui/x' (gui/x.png)".
class PackFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One filled atlas page, RGBA rows; pages come in index order.
struct PackPage {
    int index = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct PackImage {
    std::string path;  // empty for a font page
    std::string file;
    int page = 0;
    int x = 0;  // the stored region on the page
    int y = 0;
    int width = 0;  // natural size
    int height = 0;
    bool opaque = false;
    TrimBox trim;  // font pages are never trimmed: their glyphs are placed by page coordinates
};

struct PackFont {
    std::string path;
    BitmapFont font;                      // its `pages` are left for the main thread to fill
    std::vector<std::size_t> pageImages;  // into PackContents::images, one a page
};

struct PackSound {
    std::string path;
    SoundHandle handle = 0;
};

// Where everything ended up, once every page has been handed over.
struct PackContents {
    std::uint64_t totalBytes = 0;
    std::vector<PackImage> images;
    std::vector<PackFont> fonts;
    std::vector<PackSound> sounds;
};

// Reads a pack folder: the manifest, every file, sounds decoded by the device, images decoded, trimmed of
// their transparent margins and packed onto atlas pages one page at a time, so that no more than a page of
// pixels is held at once. Runs on any one thread; it calls back on the same thread.
class PackReader {
public:
    struct Sink {
        // Bytes of the files complete so far: sounds once decoded, images and fonts once on their pages.
        std::function<void(std::uint64_t loaded, std::uint64_t total)> progress;
        std::function<void(PackPage page)> page;
        // Asked between files; a true answer stops the reading.
        std::function<bool()> cancelled;
    };

    PackReader(Platform& platform, AudioDevice& device, std::string root, std::string name);

    // None when cancelled. Throws PackFault.
    std::optional<PackContents> read(const Sink& sink);

private:
    struct Source;

    [[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& file,
                           const std::string& reason = {}) const;
    std::vector<std::uint8_t> readFile(const std::string& file, const std::string& owner) const;
    // Decodes an image, which must have the size its header gave.
    DecodedImage decode(const std::vector<std::uint8_t>& png, const PackImage& image,
                        const std::string& owner) const;
    std::vector<ManifestEntry> readManifest() const;
    void readImage(const std::string& path, const std::string& file, const std::string& owner,
                   std::size_t entry, std::vector<Source>& sources, PackContents& contents) const;
    void readFont(const ManifestEntry& entry, std::size_t index, std::vector<Source>& sources,
                  PackContents& contents) const;

    Platform& platform_;
    AudioDevice& device_;
    std::string root_;
    std::string name_;
};

}  // namespace engine
