#include "engine/assets/manifest.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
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

ManifestEntry readEntry(const nlohmann::json& asset) {
    ManifestEntry entry;
    entry.path = asset.at("path").get<std::string>();
    entry.file = asset.at("file").get<std::string>();
    entry.kind = kindOf(asset.at("kind").get<std::string>(), entry.path);
    if (entry.path.empty()) throw std::runtime_error("an asset has an empty path");
    // A fraction or a negative count would turn into a nonsense total (or, beyond 2^64, undefined behaviour).
    const nlohmann::json& bytes = asset.at("bytes");
    if (!bytes.is_number_unsigned())
        throw std::runtime_error("'" + entry.path + "' gives its bytes as " + bytes.dump() + ", not a count");
    entry.bytes = bytes.get<std::uint64_t>();
    if (!staysInside(entry.file))
        throw std::runtime_error("'" + entry.path + "' names a file outside the pack: " + entry.file);
    return entry;
}

}  // namespace

std::string fileExtension(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    const std::size_t slash = file.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string extension(file.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool staysInside(std::string_view relativeFile) {
    const std::filesystem::path file{std::string(relativeFile)};
    if (relativeFile.empty() || file.is_absolute() || file.has_root_name()) return false;
    for (const auto& part : file)
        if (part == "..") return false;
    return true;
}

std::vector<ManifestEntry> parseManifest(std::string_view text, std::string_view packName,
                                         const std::function<bool(const std::string& extension)>& canPlay) {
    std::vector<ManifestEntry> kept;
    try {
        const nlohmann::json manifest = nlohmann::json::parse(text);
        const auto pack = manifest.at("pack").get<std::string>();
        if (pack != packName) throw std::runtime_error("it is the manifest of pack '" + pack + "'");

        std::set<std::string, std::less<>> pictures;  // images and fonts: one entry a path
        std::map<std::string, std::vector<std::string>, std::less<>> unplayable;  // sound path → extensions
        std::set<std::string, std::less<>> sounds;
        for (const auto& asset : manifest.at("assets")) {
            ManifestEntry entry = readEntry(asset);
            if (entry.kind != AssetKind::Sound) {
                if (!pictures.insert(entry.path).second)
                    throw std::runtime_error("'" + entry.path + "' is listed twice");
                kept.push_back(std::move(entry));
                continue;
            }
            if (sounds.contains(entry.path)) continue;
            const std::string extension = fileExtension(entry.file);
            if (!canPlay(extension)) {
                unplayable[entry.path].push_back(extension);
                continue;
            }
            unplayable.erase(entry.path);
            sounds.insert(entry.path);
            kept.push_back(std::move(entry));
        }
        if (!unplayable.empty()) {
            const auto& [path, extensions] = *unplayable.begin();
            std::string listed;
            for (const auto& e : extensions)
                listed += (listed.empty() ? "" : ", ") + (e.empty() ? "none" : e);
            throw std::runtime_error("sound '" + path + "' comes in no encoding this device plays (" +
                                     listed + ")");
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(e.what());
    }
    return kept;
}

}  // namespace engine
