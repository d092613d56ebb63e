// A save code as a player pastes it: any text is refused with a reason or gives a whole saved form that loads,
// and the code written from what it loaded reads back to the same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/game_data.hpp"
#include "data/save_code.hpp"
#include "engine/storage/memory_storage.hpp"

namespace {

bool sameForm(const std::vector<engine::Storage::Entry>& a, const std::vector<engine::Storage::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || !(a[i].value == b[i].value)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view code(reinterpret_cast<const char*>(data), size);
    const save_code::Decoded decoded = save_code::decode(code);
    if (decoded.error.empty() == decoded.savedForm.empty()) std::abort();
    if (!decoded.error.empty()) return 0;
    engine::MemoryStorage store;
    engine::MemoryStorage aside;
    GameData game(store);
    if (!save_code::load(game, aside, code).empty()) std::abort();
    const save_code::Decoded again = save_code::decode(save_code::of(game));
    if (!again.error.empty() || !sameForm(again.savedForm, decoded.savedForm)) std::abort();
    return 0;
}
