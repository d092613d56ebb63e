#include "engine/storage/open_storage.hpp"

#include "engine/storage/memory_storage.hpp"
#include "engine/storage/sqlite_storage.hpp"

namespace engine {

std::unique_ptr<Storage> openStorage(const std::string& path) {
    if (path == ":memory:") return std::make_unique<MemoryStorage>();
    SqliteStorage::Opened opened = SqliteStorage::open(path);
    if (opened.status == SqliteStorage::OpenStatus::damaged) {
        if (SqliteStorage::moveAside(path)) opened = SqliteStorage::open(path);
    }
    if (opened.storage) return std::move(opened.storage);
    // The game reports nothing: play goes on with a store that lasts for the run.
    return std::make_unique<MemoryStorage>();
}

}  // namespace engine
