/*
 * Turns a manifest's JSON text into a Manifest whose numbers, file names and frames have been
 * checked, or throws with the reason. parseManifest() drives the work: it settles the scale, reads
 * the pages, then reads each asset against both, since a frame is checked against its page's size
 * and the pack's scale. Sounds are thinned along the way to one encoding a path.
 */
#include "engine/assets/manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

AssetKind kindOf(const std::string& kind, const std::string& path) {
    if (kind == "image") return AssetKind::Image;
    if (kind == "font") return AssetKind::Font;
    if (kind == "sound") return AssetKind::Sound;
    throw std::runtime_error("'" + path + "' is of unknown kind '" + kind + "'");
}

void checkFile(const std::string& file, const std::string& owner) {
    if (!staysInside(file)) throw std::runtime_error("'" + owner + "' names a file outside the pack: " + file);
}

// A fraction or a negative count would turn into a nonsense total (or, beyond 2^64, undefined behaviour).
std::uint64_t byteCount(const nlohmann::json& bytes, const std::string& owner) {
    // The parser stores a whole number without a minus sign as unsigned, so 0 and 4096 pass while
    // -1 and 12.0 do not.
    if (!bytes.is_number_unsigned())
        throw std::runtime_error("'" + owner + "' gives its bytes as " + bytes.dump() + ", not a count");
    return bytes.get<std::uint64_t>();
}

// A whole number that fits an int: a fraction or a number like 1e40 is refused before it is converted, which
// would be undefined.
int wholeNumber(const nlohmann::json& value, const std::string& owner) {
    // The unsigned case is compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would come out as -1 and slip through the range test.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                    : value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                          value.get<std::int64_t>() > std::numeric_limits<int>::max()))
        throw std::runtime_error("'" + owner + "' gives " + value.dump() + " where a whole number belongs");
    return static_cast<int>(value.get<std::int64_t>());
}

std::vector<int> wholeNumbers(const nlohmann::json& value, const std::string& owner) {
    std::vector<int> numbers;
    // Taking the array by reference throws for anything else. Looping over the value itself would
    // accept a lone number as a list of one, and an object as the list of its values.
    for (const nlohmann::json& item : value.get_ref<const nlohmann::json::array_t&>())
        numbers.push_back(wholeNumber(item, owner));
    return numbers;
}

ManifestPage readPage(const nlohmann::json& page) {
    ManifestPage out;
    out.file = page.at("file").get<std::string>();
    out.width = wholeNumber(page.at("width"), out.file);
    out.height = wholeNumber(page.at("height"), out.file);
    out.bytes = byteCount(page.at("bytes"), out.file);
    checkFile(out.file, "a page");
    if (out.width <= 0 || out.height <= 0) throw std::runtime_error("page " + out.file + " has no pixels");
    return out;
}

AtlasFrame readFrame(const nlohmann::json& frame, const std::string& path, const std::vector<ManifestPage>& pages,
                     int scale) {
    AtlasFrame out;
    out.page = wholeNumber(frame.at("page"), path);
    const auto rect = wholeNumbers(frame.at("rect"), path);
    const auto trim = wholeNumbers(frame.at("trim"), path);
    const auto size = wholeNumbers(frame.at("size"), path);
    out.opaque = frame.at("opaque").get<bool>();
    if (rect.size() != 4 || trim.size() != 4 || size.size() != 2)
        throw std::runtime_error("'" + path + "' has a malformed frame");
    out.x = rect[0];
    out.y = rect[1];
    out.width = rect[2];
    out.height = rect[3];
    out.trimLeft = trim[0];
    out.trimTop = trim[1];
    out.trimRight = trim[2];
    out.trimBottom = trim[3];
    if (out.page < 0 || out.page >= static_cast<int>(pages.size()))
        throw std::runtime_error("'" + path + "' lies on a page the pack lacks");
    const ManifestPage& page = pages[static_cast<std::size_t>(out.page)];
    // Width and height are proved positive first, and the region is subtracted from the page
    // rather than added to the offset, so nothing overflows near the int limit. On a page 2048
    // wide a region of 100 may start at 1948 at most.
    if (out.width <= 0 || out.height <= 0 || out.x < 0 || out.y < 0 || out.x > page.width - out.width ||
        out.y > page.height - out.height)
        throw std::runtime_error("'" + path + "' lies outside its page");
    // Summed wide: trims near the int limit must not overflow.
    if (std::min({out.trimLeft, out.trimTop, out.trimRight, out.trimBottom}) < 0 ||
        std::int64_t{out.trimLeft} + out.width + out.trimRight != size[0] ||
        std::int64_t{out.trimTop} + out.height + out.trimBottom != size[1])
        throw std::runtime_error("'" + path + "' has a frame at odds with its size");
    // The natural size must divide, not the stored region: at scale 2 a width of 97 with trims of
    // 1 and 2 makes 100, which is 50 stage pixels. parseManifest() has refused a scale below 1 by
    // now, so this never divides by zero.
    if (size[0] % scale != 0 || size[1] % scale != 0)
        throw std::runtime_error("'" + path + "' is no whole number of stage pixels at scale " +
                                 std::to_string(scale));
    return out;
}

ManifestEntry readEntry(const nlohmann::json& asset, const std::vector<ManifestPage>& pages, int scale) {
    ManifestEntry entry;
    entry.path = asset.at("path").get<std::string>();
    entry.kind = kindOf(asset.at("kind").get<std::string>(), entry.path);
    if (entry.path.empty()) throw std::runtime_error("an asset has an empty path");
    // An image has no file of its own, so its bytes stay 0 and totalBytes() counts its pixels
    // once, with the page. A font needs both: the file describing its glyphs and the frame where
    // its picture lies.
    if (entry.kind != AssetKind::Image) {
        entry.file = asset.at("file").get<std::string>();
        entry.bytes = byteCount(asset.at("bytes"), entry.path);
        checkFile(entry.file, entry.path);
    }
    if (entry.kind != AssetKind::Sound) entry.frame = readFrame(asset.at("frame"), entry.path, pages, scale);
    return entry;
}

}  // namespace

std::string fileExtension(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/theme" has no extension, while
    // "music/Theme.OGG" gives "ogg".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string extension(file.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::string pageGroupOf(std::string_view file) {
    std::string_view name = file.substr(file.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    const std::size_t underscore = name.find_last_of('_');
    // Only a last part made wholly of digits is dropped: "ui_dark_2.webp" is of "ui_dark", but
    // "ui_dark.webp" stays "ui_dark" and "ui_.webp" stays "ui_".
    if (underscore != std::string_view::npos && underscore + 1 < name.size() &&
        name.find_first_not_of("0123456789", underscore + 1) == std::string_view::npos)
        name = name.substr(0, underscore);
    return std::string(name);
}

bool staysInside(std::string_view relativeFile) {
    const std::filesystem::path file{std::string(relativeFile)};
    if (relativeFile.empty() || file.is_absolute() || file.has_root_name()) return false;
    // Compared part by part, so a name such as "a..b" passes, while "sub/../x" is refused even
    // though it would lead back inside.
    for (const auto& part : file)
        if (part == "..") return false;
    return true;
}

std::uint64_t Manifest::totalBytes() const {
    std::uint64_t total = 0;
    for (const ManifestPage& page : pages) total += page.bytes;
    for (const ManifestEntry& entry : entries) total += entry.bytes;
    return total;
}

Manifest parseManifest(std::string_view text, std::string_view packName,
                       const std::function<bool(const std::string& extension)>& canPlay) {
    Manifest kept;
    try {
        const nlohmann::json manifest = nlohmann::json::parse(text);
        const auto pack = manifest.at("pack").get<std::string>();
        if (pack != packName) throw std::runtime_error("it is the manifest of pack '" + pack + "'");
        if (manifest.contains("scale")) kept.scale = wholeNumber(manifest.at("scale"), "the pack");
        if (kept.scale < 1) throw std::runtime_error("the pack gives a scale of " + std::to_string(kept.scale));

        std::set<std::string, std::less<>> pictures;  // images and fonts: one entry a path
        std::map<std::string, std::vector<std::string>, std::less<>> unplayable;  // sound path → extensions
        std::set<std::string, std::less<>> sounds;
        for (const auto& page : manifest.at("pages")) kept.pages.push_back(readPage(page));
        for (const auto& asset : manifest.at("assets")) {
            ManifestEntry entry = readEntry(asset, kept.pages, kept.scale);
            if (entry.kind != AssetKind::Sound) {
                // Images and fonts share one set, so a font may not reuse an image's path; a sound
                // may.
                if (!pictures.insert(entry.path).second)
                    throw std::runtime_error("'" + entry.path + "' is listed twice");
                kept.entries.push_back(std::move(entry));
                continue;
            }
            // The first playable encoding wins. With ogg refused and mp3 accepted, ogg is noted in
            // unplayable, then mp3 clears the note and is kept, and later listings of that path
            // are skipped. Each listing has been through readEntry() before this, so a malformed
            // one stops the pack even if it would be skipped.
            if (sounds.contains(entry.path)) continue;
            const std::string extension = fileExtension(entry.file);
            if (!canPlay(extension)) {
                unplayable[entry.path].push_back(extension);
                continue;
            }
            unplayable.erase(entry.path);
            sounds.insert(entry.path);
            kept.entries.push_back(std::move(entry));
        }
        // Judged only after all assets are seen, as a playable encoding may come later in the
        // list. Of several failing sounds, the first in path order is named.
        if (!unplayable.empty()) {
            const auto& [path, extensions] = *unplayable.begin();
            std::string listed;
            for (const auto& e : extensions) listed += (listed.empty() ? "" : ", ") + (e.empty() ? "none" : e);
            throw std::runtime_error("sound '" + path + "' comes in no encoding this device plays (" + listed +
                                     ")");
        }
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, so they are rethrown as
        // one; the errors thrown above pass this handler untouched.
        throw std::runtime_error(e.what());
    }
    return kept;
}

}  // namespace engine
