#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "atlas_packer.hpp"

namespace assetgen {

class Canvas;

// One asset as the manifest lists it; images and font pages also keep their pixels until the pack is written.
struct PackAsset {
    std::string path;
    std::string kind;  // "image", "font" or "sound"
    std::string file;  // fonts and sounds: the file in the pack folder
    std::uintmax_t bytes = 0;
    Pixels pixels;  // an image, or a font's page, at its natural size
};

// Collects one pack and writes its folder: images and font pages packed onto atlas pages grouped by what is
// drawn together, the fonts' descriptions, the sounds and the manifest with the frame table. A pack is drawn
// at one scale (pixels per stage pixel); the same pack at other scales is written with it, sharing its layout.
// Adding is safe from several generator threads at once.
class PackWriter {
public:
    // Starts the pack afresh: whatever an earlier run left in the folder is removed.
    PackWriter(const std::filesystem::path& root, std::string name, int scale = 1);

    // The canvas must be drawn at the pack's scale.
    void addImage(const std::string& path, const Canvas& canvas);
    // A bitmap font: its .fnt text and its one page, which goes onto an atlas page like an image.
    void addFont(const std::string& path, const std::string& fnt, const Canvas& page);
    void addSound(const std::string& path, const std::vector<unsigned char>& ogg);
    // Sounds have no scale: every set carries the same files.
    void copySounds(const PackWriter& from);
    // Packs and writes the atlas pages and writes <pack>/manifest.json of each of the same pack's sets (the same
    // paths, drawn at different scales, the first at 1), everything in path order so that the order of work
    // never shows. From then on each picture's pixels are what its page gives back.
    static void writePacks(const std::vector<PackWriter*>& sets);

    const std::string& name() const { return name_; }
    int scale() const { return scale_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Every asset by path (sounds and pictures of one path apart).
    const std::multimap<std::string, PackAsset>& assets() const { return assets_; }

private:
    std::uintmax_t writeFile(const std::string& relative, const void* data, std::size_t size);
    void record(PackAsset asset);
    void checkScale(const Canvas& canvas, const std::string& path) const;

    std::string name_;
    int scale_;
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::multimap<std::string, PackAsset> assets_;
};

}  // namespace assetgen
