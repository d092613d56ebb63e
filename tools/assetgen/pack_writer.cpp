#include "pack_writer.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "canvas.hpp"

namespace assetgen {

namespace fs = std::filesystem;

PackWriter::PackWriter(const fs::path& root, std::string name) : name_(std::move(name)), folder_(root / name_) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

std::uintmax_t PackWriter::writeFile(const std::string& relative, const void* data, std::size_t size) {
    fs::path target = folder_ / relative;
    {
        std::lock_guard lock(mutex_);
        fs::create_directories(target.parent_path());
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return size;
}

void PackWriter::record(ManifestEntry entry) {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.path == entry.path && e.kind == entry.kind && e.file == entry.file)
            throw std::logic_error("asset written twice: " + entry.path);
    entries_.push_back(std::move(entry));
}

void PackWriter::addImage(const std::string& path, const Canvas& canvas) {
    std::vector<unsigned char> png = canvas.encodePng();
    std::string file = path + ".png";
    record({path, file, "image", writeFile(file, png.data(), png.size())});
}

void PackWriter::addFont(const std::string& path, const std::string& fnt, const std::vector<FontPage>& pages) {
    std::string file = path + ".fnt";
    std::uintmax_t bytes = writeFile(file, fnt.data(), fnt.size());
    std::string folder = fs::path(path).parent_path().generic_string();
    for (const FontPage& page : pages) {
        std::string pageFile = folder.empty() ? page.file : folder + "/" + page.file;
        bytes += writeFile(pageFile, page.png.data(), page.png.size());
    }
    record({path, file, "font", bytes});
}

void PackWriter::addSound(const std::string& path, const std::vector<unsigned char>& ogg) {
    std::string file = path + ".ogg";
    record({path, file, "sound", writeFile(file, ogg.data(), ogg.size())});
}

std::vector<ManifestEntry> PackWriter::entries() const {
    std::lock_guard lock(mutex_);
    std::vector<ManifestEntry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(), [](const ManifestEntry& a, const ManifestEntry& b) {
        return a.path != b.path ? a.path < b.path : a.file < b.file;
    });
    return sorted;
}

void PackWriter::writeManifest() {
    // One asset a line keeps the manifest easy to read and to compare.
    std::string text = "{\"pack\": " + nlohmann::json(name_).dump() + ", \"assets\": [\n";
    std::vector<ManifestEntry> sorted = entries();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const ManifestEntry& e = sorted[i];
        nlohmann::ordered_json item;
        item["path"] = e.path;
        item["file"] = e.file;
        item["kind"] = e.kind;
        item["bytes"] = e.bytes;
        text += "  " + item.dump() + (i + 1 < sorted.size() ? ",\n" : "\n");
    }
    text += "]}\n";
    writeFile("manifest.json", text.data(), text.size());
}

}  // namespace assetgen
