/*
 * Reads a pack's files through the platform and the audio device and reports the failures it finds
 * as PackFaults naming the pack. The calls build on each other: readManifest() gives the checked
 * manifest, files() lists what there is to read from it, and read() takes that manifest with one
 * listed file and returns its contents. The index in a PackFile means nothing without the manifest
 * it was listed from.
 */
#include "engine/assets/pack_reader.hpp"

#include <string_view>

namespace engine {
namespace {

// The view borrows the bytes, so they must outlive it; a vector returned straight into a call
// lasts until that call is done.
std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

PackReader::PackReader(Platform& platform, AudioDevice& device, std::string root, std::string name)
    : platform_(platform), device_(device), root_(std::move(root)), name_(std::move(name)) {}

// Always throws, and the callers count on it: the code after their checks runs only on what passed
// them.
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

Manifest PackReader::readManifest() const {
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

std::vector<PackFile> PackReader::files(const Manifest& manifest) {
    std::vector<PackFile> files;
    // Images add no file, as their pixels lie on the pages. The index points into pages for a page
    // and into entries for a font or sound, and for a parsed manifest the bytes listed add up to
    // totalBytes().
    for (std::size_t i = 0; i < manifest.pages.size(); ++i)
        files.push_back({PackFile::Kind::Page, i, manifest.pages[i].bytes});
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const ManifestEntry& entry = manifest.entries[i];
        if (entry.kind == AssetKind::Font) files.push_back({PackFile::Kind::Font, i, entry.bytes});
        if (entry.kind == AssetKind::Sound) files.push_back({PackFile::Kind::Sound, i, entry.bytes});
    }
    return files;
}

bool PackReader::readPage(const ManifestPage& page, DecodedImage& pixels) const {
    // The page must have the size the manifest gives, as the frames were checked against that.
    // Where image is 0 the byte count must match too, at four bytes a pixel: 2048 by 1024 takes
    // 8388608.
    return platform_.readImage(root_ + "/" + name_ + "/" + page.file, pixels) && pixels.width == page.width &&
           pixels.height == page.height &&
           (pixels.image != 0 || pixels.rgba.size() == static_cast<std::size_t>(page.width) *
                                                           static_cast<std::size_t>(page.height) * 4);
}

bool PackReader::checkPage(const ManifestPage& page) const {
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
    return platform_.readFile(root_ + "/" + name_ + "/" + page.file, bytes) &&
           platform_.readImageSize(bytes, width, height) && width == page.width && height == page.height;
}

BitmapFont PackReader::readFont(const ManifestEntry& entry) const {
    BitmapFont font;
    try {
        font = BitmapFont::parse(textOf(readFile(entry.file, entry.path)));
    } catch (const std::runtime_error& e) {
        fail("cannot decode", entry.path, entry.file, e.what());
    }
    font.path = entry.path;
    // A font's one page is a frame of the atlas; its glyphs are placed in the page's natural size.
    if (font.pageFiles.size() != 1) fail("cannot decode", entry.path, entry.file, "a font has one page");
    // Edges may touch: with a natural width of 256, a glyph at x 250 may be 6 wide but not 7. The
    // limit is the natural size, not the stored one, so a glyph may reach into the trimmed
    // margins.
    for (const auto& [id, glyph] : font.glyphs)
        if (glyph.page != 0 || glyph.x < 0 || glyph.y < 0 || glyph.x + glyph.width > entry.frame.naturalWidth() ||
            glyph.y + glyph.height > entry.frame.naturalHeight())
            fail("cannot decode", entry.path, entry.file,
                 "glyph " + std::to_string(id) + " lies outside its page");
    return font;
}

PackFileContents PackReader::read(const Manifest& manifest, const PackFile& file) const {
    PackFileContents contents;
    switch (file.kind) {
        case PackFile::Kind::Page: {
            const ManifestPage& page = manifest.pages[file.index];
            // A renderer that asks for pixels only when it draws gets the page's size alone.
            const bool later = platform_.renderer().takesPixelsLater() || !file.decode;
            if (!(later ? checkPage(page) : readPage(page, contents.page))) {
                readFile(page.file, "page");  // names a missing file as such
                fail("cannot decode", "page", page.file);
            }
            // checkPage() leaves contents.page alone, so the size is filled in here from the
            // manifest, with no pixels.
            if (later) contents.page = {page.width, page.height, {}};
            break;
        }
        case PackFile::Kind::Font:
            contents.font = readFont(manifest.entries[file.index]);
            break;
        case PackFile::Kind::Sound: {
            const ManifestEntry& entry = manifest.entries[file.index];
            // A file that cannot be read throws from readFile() before the device is asked to
            // decode; a 0 from decode() is what counts as failure afterwards.
            contents.sound =
                device_.decode(entry.path, fileExtension(entry.file), readFile(entry.file, entry.path));
            if (contents.sound == 0) fail("cannot decode", entry.path, entry.file);
            break;
        }
    }
    return contents;
}

}  // namespace engine
