/*
 * Keeps the flags in a map and passes the whole map to the subclass's store on every set.
 */
#include "engine/storage/settings.hpp"

namespace engine {

std::optional<bool> Settings::getBool(std::string_view key) const {
    const auto found = flags_.find(key);
    if (found == flags_.end()) return std::nullopt;
    return found->second;
}

bool Settings::setBool(const std::string& key, bool value) {
    flags_.insert_or_assign(key, value);
    return store(flags_);
}

}  // namespace engine
