#include "pack_writer.hpp"

#include <cstring>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "atlas_groups.hpp"
#include "canvas.hpp"
#include "png_codec.hpp"
#include "webp_codec.hpp"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// What a frame shows once its page is decoded: the stored region back at its place in the natural size.
Pixels cutFrame(const Pixels& page, const AtlasFrame& frame) {
    Pixels out{frame.naturalWidth, frame.naturalHeight, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(
            out.rgba.data() + (static_cast<std::size_t>(row + frame.trimTop) * out.width + frame.trimLeft) * 4,
            page.rgba.data() + (static_cast<std::size_t>(row + frame.y) * page.width + frame.x) * 4,
            static_cast<std::size_t>(frame.width) * 4);
    return out;
}

// How each page is stored; a page not listed is lossless at effort 6. Lossless pages keep the palette's
// colours, which WebP packs tightly (bit for bit the pixels a palette PNG gave). The boss's big explosion is
// soft, fast and large: lossy from the drawn art, 47 dB from it (the palette itself is 50 dB away). The
// battle page is drawn all the time and is the largest: the slowest effort takes a sixth off it.
struct PageEncoding {
    std::string_view group;
    WebpEncoding encoding;
};
constexpr PageEncoding kPageEncodings[] = {
    {"battle", {true, 9, 0}},
    {"big_explosion", {false, 4, 80}},
};

std::vector<std::uint8_t> encodePage(const std::string& group, const Pixels& pixels) {
    WebpEncoding encoding;
    for (const PageEncoding& page : kPageEncodings)
        if (page.group == group) encoding = page.encoding;
    return encodeWebp(encoding.lossless ? paletteColours(pixels) : pixels, encoding);
}

nlohmann::ordered_json frameJson(const AtlasFrame& frame) {
    nlohmann::ordered_json out;
    out["page"] = frame.page;
    out["rect"] = {frame.x, frame.y, frame.width, frame.height};
    out["trim"] = {frame.trimLeft, frame.trimTop, frame.trimRight, frame.trimBottom};
    out["size"] = {frame.naturalWidth, frame.naturalHeight};
    out["opaque"] = frame.opaque;
    return out;
}

}  // namespace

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

void PackWriter::record(PackAsset asset) {
    std::lock_guard lock(mutex_);
    auto [first, last] = assets_.equal_range(asset.path);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == asset.kind) throw std::logic_error("asset written twice: " + asset.path);
    const std::string path = asset.path;
    assets_.emplace(path, std::move(asset));
}

void PackWriter::addImage(const std::string& path, const Canvas& canvas) {
    record({path, "image", {}, 0, straightPixels(canvas)});
}

void PackWriter::addFont(const std::string& path, const std::string& fnt, const Canvas& page) {
    std::string file = path + ".fnt";
    record({path, "font", file, writeFile(file, fnt.data(), fnt.size()), straightPixels(page)});
}

void PackWriter::addSound(const std::string& path, const std::vector<unsigned char>& ogg) {
    std::string file = path + ".ogg";
    record({path, "sound", file, writeFile(file, ogg.data(), ogg.size()), {}});
}

void PackWriter::writePack() {
    struct Placed {
        PackAsset* asset;
        AtlasFrame frame;  // its page counted across the pack
    };
    struct Page {
        std::string group;
        std::string file;
        Pixels pixels;
        std::vector<std::uint8_t> webp;
    };
    // Pictures by group, each group in path order.
    std::map<std::string, std::vector<PackAsset*>> groups;
    for (auto& [path, asset] : assets_)
        if (asset.kind != "sound") groups[atlasGroup(name_, path)].push_back(&asset);
    std::vector<Placed> placed;
    std::vector<Page> pages;
    for (const auto& [group, members] : groups) {
        std::vector<const Pixels*> images;
        for (const PackAsset* asset : members) images.push_back(&asset->pixels);
        AtlasPages atlas = packAtlas(images);
        const int firstPage = static_cast<int>(pages.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            placed.push_back({members[i], atlas.frames[i]});
            placed.back().frame.page += firstPage;
        }
        for (std::size_t p = 0; p < atlas.pages.size(); ++p)
            pages.push_back(
                {group, "pages/" + group + "_" + std::to_string(p + 1) + ".webp", std::move(atlas.pages[p]), {}});
    }
    // Encoding is the slow part: every page at once. Each page is then read back as the game will see it, so
    // that what the pack keeps of an image (the contact sheet's source) is what ships.
    std::vector<std::future<void>> encoding;
    for (Page& page : pages)
        encoding.push_back(std::async(std::launch::async, [&page] {
            page.webp = encodePage(page.group, page.pixels);
            page.pixels = decodeWebp(page.webp);
        }));
    for (std::future<void>& done : encoding) done.get();
    for (Placed& p : placed)
        p.asset->pixels = cutFrame(pages[static_cast<std::size_t>(p.frame.page)].pixels, p.frame);

    // One entry a line keeps the manifest easy to read and to compare.
    std::string text = "{\"pack\": " + nlohmann::json(name_).dump() + ",\n\"pages\": [\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        nlohmann::ordered_json item;
        item["file"] = pages[p].file;
        item["width"] = pages[p].pixels.width;
        item["height"] = pages[p].pixels.height;
        item["bytes"] = writeFile(pages[p].file, pages[p].webp.data(), pages[p].webp.size());
        text += "  " + item.dump() + (p + 1 < pages.size() ? ",\n" : "\n");
    }
    std::map<const PackAsset*, const AtlasFrame*> frames;
    for (const Placed& p : placed) frames[p.asset] = &p.frame;
    text += "],\n\"assets\": [\n";
    std::size_t written = 0;
    for (const auto& [path, asset] : assets_) {
        nlohmann::ordered_json item;
        item["path"] = path;
        item["kind"] = asset.kind;
        if (asset.kind != "image") {
            item["file"] = asset.file;
            item["bytes"] = asset.bytes;
        }
        if (asset.kind != "sound") item["frame"] = frameJson(*frames.at(&asset));
        text += "  " + item.dump() + (++written < assets_.size() ? ",\n" : "\n");
    }
    text += "]}\n";
    writeFile("manifest.json", text.data(), text.size());
}

}  // namespace assetgen
