// The pack manifest as the loader reads it: any text either gives entries the loader can use or a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/assets/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const engine::Manifest manifest = engine::parseManifest(
            text, "game", [](const std::string& extension) { return extension == "ogg" || extension == "wav"; });
        // The loader joins each file to the pack folder: it must stay inside it; a frame stays on its page.
        for (const engine::ManifestPage& page : manifest.pages) {
            if (!engine::staysInside(page.file) || page.width <= 0 || page.height <= 0) std::abort();
        }
        for (const engine::ManifestEntry& entry : manifest.entries) {
            if (entry.path.empty()) std::abort();
            if (entry.kind != engine::AssetKind::Image && !engine::staysInside(entry.file)) std::abort();
            if (entry.kind == engine::AssetKind::Sound) continue;
            const engine::AtlasFrame& frame = entry.frame;
            const engine::ManifestPage& page = manifest.pages.at(static_cast<std::size_t>(frame.page));
            if (frame.x < 0 || frame.y < 0 || frame.x + frame.width > page.width ||
                frame.y + frame.height > page.height)
                std::abort();
        }
    } catch (const std::runtime_error&) {
        // A manifest that does not parse is a fault of the build, reported with its reason.
    }
    return 0;
}
