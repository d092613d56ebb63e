/*
 * Keeps values in a map and never refuses a write, so Storage counts each one.
 */
#include "engine/storage/memory_storage.hpp"

namespace engine {

std::optional<Value> MemoryStorage::get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemoryStorage::commit(std::span<const Entry> entries) {
    // Taken in order, so the last of two equal keys stays.
    for (const Entry& entry : entries) values_.insert_or_assign(entry.key, entry.value);
    return true;
}

bool MemoryStorage::eraseAll() {
    values_.clear();
    return true;
}

}  // namespace engine
