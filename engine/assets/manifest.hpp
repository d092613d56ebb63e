#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Image, Font, Sound };

struct ManifestEntry {
    std::string path;  // as the game asks for it, without extension
    std::string file;  // relative to the pack folder
    AssetKind kind = AssetKind::Image;
    std::uint64_t bytes = 0;  // for a font: the .fnt and its pages
};

// The lower-case extension of a file name, without the dot; empty when it has none.
std::string fileExtension(std::string_view file);

// A relative file name that stays inside the folder it is relative to.
bool staysInside(std::string_view relativeFile);

// Reads `{"pack": name, "assets": [{"path", "file", "kind", "bytes"}...]}` and keeps what this device can
// use: of a sound listed in several encodings, the first one `canPlay` accepts. Throws std::runtime_error
// with the reason when the text does not parse, names another pack, lists a path twice, leaves the pack
// folder, or offers a sound in no playable encoding.
std::vector<ManifestEntry> parseManifest(std::string_view text, std::string_view packName,
                                         const std::function<bool(const std::string& extension)>& canPlay);

}  // namespace engine
