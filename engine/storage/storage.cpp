/*
 * Puts typed reads and counted writes on top of the three operations a store supplies: get, commit
 * and eraseAll. The count rises only after the store reports success, by one for a batch of five
 * entries as for a single set.
 */
#include "engine/storage/storage.hpp"

namespace engine {
namespace {

// Nothing is converted between types: a stored int 3 read by getDouble gives the default.
template <class T>
std::optional<T> valueAs(const Storage& storage, std::string_view key) {
    std::optional<Value> value = storage.get(key);
    if (!value) return std::nullopt;
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    return std::nullopt;
}

}  // namespace

bool Storage::write(std::span<const Entry> entries) {
    if (!commit(entries)) return false;
    ++commitCount_;
    return true;
}

bool Storage::set(std::string key, Value value) {
    const Entry entry{std::move(key), std::move(value)};
    return write(std::span(&entry, 1));
}

bool Storage::clear() {
    if (!eraseAll()) return false;
    ++commitCount_;
    return true;
}

int Storage::getInt(std::string_view key, int def) const { return valueAs<int>(*this, key).value_or(def); }

double Storage::getDouble(std::string_view key, double def) const {
    return valueAs<double>(*this, key).value_or(def);
}

bool Storage::getBool(std::string_view key, bool def) const { return valueAs<bool>(*this, key).value_or(def); }

std::optional<Record> Storage::getRecord(std::string_view key) const { return valueAs<Record>(*this, key); }

}  // namespace engine
