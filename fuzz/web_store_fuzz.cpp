// The browser's saved value as localStorage returns it: any text either reads as a store or is refused
// (and kept aside by the page), never a crash; a store that reads writes back to text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/stored_values_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = engine::storedValuesFromJson(text);
    if (!values) return 0;
    const std::string written = engine::storedValuesToJson(*values);
    const auto readBack = engine::storedValuesFromJson(written);
    if (!readBack || engine::storedValuesToJson(*readBack) != written) std::abort();
    return 0;
}
