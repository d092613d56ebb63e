#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace assetgen {

class Canvas;

struct ManifestEntry {
    std::string path;
    std::string file;
    std::string kind;
    std::uintmax_t bytes = 0;
};

struct FontPage {
    std::string file;  // relative to the folder of the .fnt
    std::vector<unsigned char> png;
};

// Writes one pack folder and its manifest. Safe to call from several generator threads at once.
class PackWriter {
public:
    // Starts the pack afresh: whatever an earlier run left in the folder is removed.
    PackWriter(const std::filesystem::path& root, std::string name);

    void addImage(const std::string& path, const Canvas& canvas);
    void addFont(const std::string& path, const std::string& fnt, const std::vector<FontPage>& pages);
    void addSound(const std::string& path, const std::vector<unsigned char>& ogg);
    // Writes <pack>/manifest.json with the entries sorted by path, so the order of work never shows.
    void writeManifest();

    const std::filesystem::path& folder() const { return folder_; }
    std::vector<ManifestEntry> entries() const;

private:
    std::uintmax_t writeFile(const std::string& relative, const void* data, std::size_t size);
    void record(ManifestEntry entry);

    std::string name_;
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::vector<ManifestEntry> entries_;
};

}  // namespace assetgen
