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
    // Zero bytes are transparent, so the trimmed margins around the copied rows stay empty.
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
// title's sky and the battle landscapes are wide soft gradients, which a palette keeps only by dithering:
// lossy they are a quarter and two thirds of the size, with no difference to see beside the lossless page at
// 1:1 (about 40 dB from it, outlines and the logo's lettering included). The standard set's battle page is
// the largest file every player downloads: the slowest effort takes a sixth off it (8 s); at the HD set's
// size it would take half a minute.
struct PageEncoding {
    std::string_view group;
    int scale;  // 0 for every set
    WebpEncoding encoding;
};
constexpr PageEncoding kPageEncodings[] = {
    {"battle", 1, {true, 9, 0}},
    {"big_explosion", 0, {false, 4, 80}},
    {"title", 0, {false, 4, 90}},
    {"backs", 0, {false, 4, 90}},
};

std::vector<std::uint8_t> encodePage(const std::string& group, int scale, const Pixels& pixels) {
    WebpEncoding encoding;
    for (const PageEncoding& page : kPageEncodings)
        if (page.group == group && (page.scale == 0 || page.scale == scale)) encoding = page.encoding;
    return encodeWebp(encoding.lossless ? paletteColours(pixels, scale) : pixels, encoding);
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

PackWriter::PackWriter(const fs::path& root, std::string name, int scale)
    : name_(std::move(name)), scale_(scale), folder_(root / name_) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

std::uintmax_t PackWriter::writeFile(const std::string& relative, const void* data, std::size_t size) {
    fs::path target = folder_ / relative;
    {
        // Only creating directories is serialised; the writing itself runs in parallel, as assets
        // have different target files.
        std::lock_guard lock(mutex_);
        fs::create_directories(target.parent_path());
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the test so that an error while flushing the last bytes is noticed too.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return size;
}

// One path may hold assets of different kinds, such as an image and a sound, but a second one of
// the same kind is a programming error and throws.
void PackWriter::record(PackAsset asset) {
    std::lock_guard lock(mutex_);
    auto [first, last] = assets_.equal_range(asset.path);
    for (auto it = first; it != last; ++it)
        if (it->second.kind == asset.kind) throw std::logic_error("asset written twice: " + asset.path);
    // Copied first, because the asset is moved away in the same call that needs its path as the
    // key.
    const std::string path = asset.path;
    assets_.emplace(path, std::move(asset));
}

void PackWriter::checkScale(const Canvas& canvas, const std::string& path) const {
    if (canvas.scale() != scale_)
        throw std::logic_error("'" + path + "' is drawn at scale " + std::to_string(canvas.scale()) +
                               " for a pack at scale " + std::to_string(scale_));
}

void PackWriter::addImage(const std::string& path, const Canvas& canvas) {
    checkScale(canvas, path);
    record({path, "image", {}, 0, straightPixels(canvas)});
}

void PackWriter::addFont(const std::string& path, const std::string& fnt, const Canvas& page) {
    checkScale(page, path);
    std::string file = path + ".fnt";
    record({path, "font", file, writeFile(file, fnt.data(), fnt.size()), straightPixels(page)});
}

void PackWriter::addSound(const std::string& path, const std::vector<unsigned char>& ogg) {
    std::string file = path + ".ogg";
    record({path, "sound", file, writeFile(file, ogg.data(), ogg.size()), {}});
}

void PackWriter::copySounds(const PackWriter& from) {
    for (const auto& [path, asset] : from.assets_) {
        if (asset.kind != "sound") continue;
        const fs::path target = folder_ / asset.file;
        fs::create_directories(target.parent_path());
        fs::copy_file(from.folder_ / asset.file, target, fs::copy_options::overwrite_existing);
        record(asset);
    }
}

void PackWriter::writePacks(const std::vector<PackWriter*>& sets) {
    if (sets.empty()) return;
    const PackWriter& first = *sets.front();
    for (const PackWriter* set : sets) {
        bool same = set->name_ == first.name_ && set->assets_.size() == first.assets_.size();
        for (auto a = set->assets_.begin(), b = first.assets_.begin(); same && a != set->assets_.end(); ++a, ++b)
            same = a->first == b->first && a->second.kind == b->second.kind;
        if (!same) throw std::logic_error("the sets of pack '" + first.name_ + "' hold different assets");
    }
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
    struct Set {
        PackWriter* writer;
        std::vector<Placed> placed;
        std::vector<Page> pages;
    };
    std::vector<Set> out;
    for (PackWriter* set : sets) out.push_back({set, {}, {}});
    // Pictures by group, each group in path order; the sets hold the same paths in the same order.
    std::vector<std::map<std::string, std::vector<PackAsset*>>> groups(sets.size());
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (auto& [path, asset] : sets[s]->assets_)
            if (asset.kind != "sound") groups[s][atlasGroup(first.name_, path)].push_back(&asset);
    for (const auto& [group, firstMembers] : groups.front()) {
        std::vector<ScaledImages> images;
        for (std::size_t s = 0; s < sets.size(); ++s) {
            ScaledImages& set = images.emplace_back(ScaledImages{sets[s]->scale_, {}});
            for (const PackAsset* asset : groups[s].at(group)) set.images.push_back(&asset->pixels);
        }
        std::vector<AtlasPages> atlas = packAtlas(images);
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const std::vector<PackAsset*>& members = groups[s].at(group);
            const int firstPage = static_cast<int>(out[s].pages.size());
            for (std::size_t i = 0; i < members.size(); ++i) {
                out[s].placed.push_back({members[i], atlas[s].frames[i]});
                out[s].placed.back().frame.page += firstPage;
            }
            for (std::size_t p = 0; p < atlas[s].pages.size(); ++p)
                out[s].pages.push_back({group,
                                        "pages/" + group + "_" + std::to_string(p + 1) + ".webp",
                                        std::move(atlas[s].pages[p]),
                                        {}});
        }
    }
    // Encoding is the slow part: every page of every set at once. Each page is then read back as the game will
    // see it, so that what the pack keeps of an image (the contact sheet's source) is what ships.
    std::vector<std::future<void>> encoding;
    for (Set& set : out)
        for (Page& page : set.pages)
            encoding.push_back(std::async(std::launch::async, [&page, scale = set.writer->scale()] {
                page.webp = encodePage(page.group, scale, page.pixels);
                page.pixels = decodeWebp(page.webp);
            }));
    for (std::future<void>& done : encoding) done.get();
    for (Set& set : out) {
        PackWriter& writer = *set.writer;
        for (Placed& p : set.placed)
            p.asset->pixels = cutFrame(set.pages[static_cast<std::size_t>(p.frame.page)].pixels, p.frame);

        // One entry a line keeps the manifest easy to read and to compare.
        std::string text = "{\"pack\": " + nlohmann::json(writer.name_).dump() +
                           ", \"scale\": " + std::to_string(writer.scale_) + ",\n\"pages\": [\n";
        for (std::size_t p = 0; p < set.pages.size(); ++p) {
            const Page& page = set.pages[p];
            nlohmann::ordered_json item;
            item["file"] = page.file;
            item["width"] = page.pixels.width;
            item["height"] = page.pixels.height;
            item["bytes"] = writer.writeFile(page.file, page.webp.data(), page.webp.size());
            text += "  " + item.dump() + (p + 1 < set.pages.size() ? ",\n" : "\n");
        }
        std::map<const PackAsset*, const AtlasFrame*> frames;
        for (const Placed& p : set.placed) frames[p.asset] = &p.frame;
        text += "],\n\"assets\": [\n";
        std::size_t written = 0;
        for (const auto& [path, asset] : writer.assets_) {
            nlohmann::ordered_json item;
            item["path"] = path;
            item["kind"] = asset.kind;
            if (asset.kind != "image") {
                item["file"] = asset.file;
                item["bytes"] = asset.bytes;
            }
            if (asset.kind != "sound") item["frame"] = frameJson(*frames.at(&asset));
            text += "  " + item.dump() + (++written < writer.assets_.size() ? ",\n" : "\n");
        }
        text += "]}\n";
        writer.writeFile("manifest.json", text.data(), text.size());
    }
}

}  // namespace assetgen
