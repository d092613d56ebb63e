#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/manifest.hpp"
#include "engine/display/bitmap_font.hpp"
#include "engine/platform/audio_device.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

// A fault of the pack, worded for the report: "pack 'game': cannot decode 'gui/x' (gui/x.png)".
class PackFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One file a pack reads: an atlas page, a font's description or a sound.
struct PackFile {
    enum class Kind { Page, Font, Sound };
    Kind kind = Kind::Page;
    std::size_t index = 0;  // into Manifest::pages, or Manifest::entries
    std::uint64_t bytes = 0;
    // A page not wanted yet is only checked, where the renderer can have its pixels later.
    bool decode = true;
};

// What reading one file gave: a page's pixels, a font (its page left for the main thread to fill) or a sound.
struct PackFileContents {
    DecodedImage page;
    std::optional<BitmapFont> font;
    SoundHandle sound = 0;
};

// Reads the files of a pack folder. The atlas is built by the generator: a page is only read and decoded.
// Every call is safe on any thread, and several files may be read at once.
class PackReader {
public:
    PackReader(Platform& platform, AudioDevice& device, std::string root, std::string name);

    const std::string& name() const { return name_; }
    // Throws PackFault.
    Manifest readManifest() const;
    // The files of a pack in the order they count: the pages, then fonts and sounds as the manifest lists them.
    static std::vector<PackFile> files(const Manifest& manifest);
    // Throws PackFault.
    PackFileContents read(const Manifest& manifest, const PackFile& file) const;
    // A page's pixels again, for a renderer that let its copy go; false when they cannot be had.
    bool readPage(const ManifestPage& page, DecodedImage& pixels) const;
    // Whether the page is there and of its listed size, its pixels left undecoded.
    bool checkPage(const ManifestPage& page) const;

private:
    [[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& file,
                           const std::string& reason = {}) const;
    std::vector<std::uint8_t> readFile(const std::string& file, const std::string& owner) const;
    BitmapFont readFont(const ManifestEntry& entry) const;

    Platform& platform_;
    AudioDevice& device_;
    std::string root_;
    std::string name_;
};

}  // namespace engine
