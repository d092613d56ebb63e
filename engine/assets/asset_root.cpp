#include "engine/assets/asset_pack.hpp"

#include <filesystem>
#include <system_error>

namespace engine {

std::string findAssetRoot(const std::string& buildAssetDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // An installed or copied game carries its packs beside it; a build runs from the build tree.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = executable.parent_path() / "assets";
        if (fs::is_regular_file(beside / "bootstrap" / "manifest.json", error) &&
            fs::is_regular_file(beside / "game" / "manifest.json", error))
            return beside.string();
    }
    return buildAssetDir;
}

}  // namespace engine
