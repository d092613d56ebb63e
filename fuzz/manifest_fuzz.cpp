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
        const auto entries = engine::parseManifest(
            text, "game", [](const std::string& extension) { return extension == "ogg" || extension == "wav"; });
        for (const engine::ManifestEntry& entry : entries) {
            // The loader joins the file to the pack folder: it must stay inside it.
            if (entry.path.empty() || !engine::staysInside(entry.file)) std::abort();
        }
    } catch (const std::runtime_error&) {
        // A manifest that does not parse is a fault of the build, reported with its reason.
    }
    return 0;
}
