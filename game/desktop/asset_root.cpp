#include "desktop/asset_root.hpp"

#include <filesystem>
#include <system_error>

namespace desktop {

std::string findAssetRoot() {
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
    return SB_ASSET_DIR;
}

}  // namespace desktop
