#include "engine/assets/pack_reader.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/assets/atlas.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/platform/platform.hpp"

namespace engine {
namespace {

std::string folderOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// An image read, and measured for its trim, but not kept decoded: it is decoded again when its page is
// filled, so that no more than a page of pixels is held at once.
struct PackReader::Source {
    std::vector<std::uint8_t> png;
    std::string owner;  // the asset it belongs to, for messages
    std::size_t entry;  // its manifest entry, whose bytes count once all its images are on pages
};

PackReader::PackReader(Platform& platform, AudioDevice& device, std::string root, std::string name)
    : platform_(platform), device_(device), root_(std::move(root)), name_(std::move(name)) {}

void PackReader::fail(const std::string& what, const std::string& path, const std::string& file,
                      const std::string& reason) const {
    throw PackFault("pack '" + name_ + "': " + what + " '" + path + "' (" + file + ")" +
                    (reason.empty() ? "" : ": " + reason));
}

std::vector<std::uint8_t> PackReader::readFile(const std::string& file, const std::string& owner) const {
    std::vector<std::uint8_t> bytes;
    if (!platform_.readFile(root_ + "/" + name_ + "/" + file, bytes)) fail("cannot read", owner, file);
    return bytes;
}

std::vector<ManifestEntry> PackReader::readManifest() const {
    const std::string file = root_ + "/" + name_ + "/manifest.json";
    std::vector<std::uint8_t> bytes;
    if (!platform_.readFile(file, bytes))
        throw PackFault("pack '" + name_ + "': cannot read its manifest (" + file + ")");
    try {
        return parseManifest(textOf(bytes), name_,
                             [this](const std::string& extension) { return device_.canPlay(extension); });
    } catch (const std::runtime_error& e) {
        throw PackFault("pack '" + name_ + "': the manifest does not parse (" + file + "): " + e.what());
    }
}

DecodedImage PackReader::decode(const std::vector<std::uint8_t>& png, const PackImage& image,
                                const std::string& owner) const {
    DecodedImage pixels;
    if (!platform_.decodeImage(png, pixels) || pixels.width != image.width || pixels.height != image.height ||
        pixels.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        fail("cannot decode", owner, image.file);
    return pixels;
}

void PackReader::readImage(const std::string& path, const std::string& file, const std::string& owner,
                           std::size_t entry, std::vector<Source>& sources, PackContents& contents) const {
    std::vector<std::uint8_t> png = readFile(file, owner);
    const std::optional<ImageSize> size = pngSize(png);
    if (!size) fail("cannot decode", owner, file);
    PackImage image;
    image.path = path;
    image.file = file;
    image.width = size->width;
    image.height = size->height;
    const DecodedImage pixels = decode(png, image, owner);
    image.opaque = isOpaque(pixels);
    if (!path.empty()) image.trim = findTrim(pixels);
    contents.images.push_back(std::move(image));
    sources.push_back({std::move(png), owner, entry});
}

void PackReader::readFont(const ManifestEntry& entry, std::size_t index, std::vector<Source>& sources,
                          PackContents& contents) const {
    PackFont font{entry.path, {}, {}};
    try {
        font.font = BitmapFont::parse(textOf(readFile(entry.file, entry.path)));
    } catch (const std::runtime_error& e) {
        fail("cannot decode", entry.path, entry.file, e.what());
    }
    font.font.path = entry.path;
    for (const std::string& pageFile : font.font.pageFiles) {
        const std::string file = folderOf(entry.file) + pageFile;
        if (!staysInside(file)) fail("cannot read", entry.path, file, "the page lies outside the pack");
        font.pageImages.push_back(contents.images.size());
        readImage({}, file, entry.path, index, sources, contents);
    }
    for (const auto& [id, glyph] : font.font.glyphs) {
        const PackImage& page = contents.images[font.pageImages[static_cast<std::size_t>(glyph.page)]];
        if (glyph.x < 0 || glyph.y < 0 || glyph.x + glyph.width > page.width ||
            glyph.y + glyph.height > page.height)
            fail("cannot decode", entry.path, entry.file,
                 "glyph " + std::to_string(id) + " lies outside its page");
    }
    contents.fonts.push_back(std::move(font));
}

std::optional<PackContents> PackReader::read(const Sink& sink) {
    const std::vector<ManifestEntry> entries = readManifest();
    PackContents contents;
    for (const auto& entry : entries) contents.totalBytes += entry.bytes;
    std::uint64_t loaded = 0;

    // Files in manifest order; a sound is done once decoded, an image waits for its page.
    std::vector<Source> sources;
    std::vector<int> imagesLeft(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (sink.cancelled()) return std::nullopt;
        const ManifestEntry& entry = entries[i];
        const std::size_t before = sources.size();
        switch (entry.kind) {
            case AssetKind::Image:
                readImage(entry.path, entry.file, entry.path, i, sources, contents);
                break;
            case AssetKind::Font:
                readFont(entry, i, sources, contents);
                break;
            case AssetKind::Sound: {
                const SoundHandle handle =
                    device_.decode(entry.path, fileExtension(entry.file), readFile(entry.file, entry.path));
                if (handle == 0) fail("cannot decode", entry.path, entry.file);
                contents.sounds.push_back({entry.path, handle});
                loaded += entry.bytes;
                sink.progress(loaded, contents.totalBytes);
                break;
            }
        }
        imagesLeft[i] = static_cast<int>(sources.size() - before);
    }

    std::vector<ImageSize> sizes;
    sizes.reserve(contents.images.size());
    for (const PackImage& image : contents.images)
        sizes.push_back({image.width - image.trim.left - image.trim.right,
                         image.height - image.trim.top - image.trim.bottom});
    const AtlasLayout layout = layoutAtlas(sizes);
    std::vector<std::vector<std::size_t>> onPage(layout.pages.size());
    for (std::size_t i = 0; i < layout.placements.size(); ++i) {
        PackImage& image = contents.images[i];
        image.page = layout.placements[i].page;
        image.x = layout.placements[i].x;
        image.y = layout.placements[i].y;
        onPage[static_cast<std::size_t>(image.page)].push_back(i);
    }

    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        PackPage page{static_cast<int>(p), layout.pages[p].width, layout.pages[p].height, {}};
        page.rgba.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4);
        std::vector<std::size_t> finished;
        for (const std::size_t i : onPage[p]) {
            if (sink.cancelled()) return std::nullopt;
            PackImage& image = contents.images[i];
            Source& source = sources[i];
            DecodedImage pixels = decode(source.png, image, source.owner);
            std::vector<std::uint8_t>().swap(source.png);
            applyTrim(pixels, image.trim);
            blitWithBorder(page.rgba, page.width, pixels, image.x, image.y);
            if (--imagesLeft[source.entry] == 0) finished.push_back(source.entry);
        }
        sink.page(std::move(page));
        // Files count once their pixels are handed over, in the order they were finished.
        for (const std::size_t entry : finished) {
            loaded += entries[entry].bytes;
            sink.progress(loaded, contents.totalBytes);
        }
    }
    return contents;
}

}  // namespace engine
