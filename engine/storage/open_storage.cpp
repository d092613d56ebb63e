#include "engine/storage/open_storage.hpp"

#include <filesystem>
#include <system_error>

#include "engine/storage/memory_storage.hpp"
#include "engine/storage/sqlite_storage.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Moves a damaged save aside, never deleting what the player had; false when it could not be moved. SQLite has
// already played back or dropped a journal beside the file while it read the file.
bool moveAside(const std::string& path) {
    std::error_code error;
    int n = 1;
    while (fs::exists(fs::symlink_status(path + ".damaged-" + std::to_string(n), error))) ++n;
    const std::string target = path + ".damaged-" + std::to_string(n);
    fs::rename(path, target, error);
    return !error;
}

}  // namespace

std::unique_ptr<Storage> openStorage(const std::string& path) {
    if (path == ":memory:") return std::make_unique<MemoryStorage>();
    SqliteStorage::Opened opened = SqliteStorage::open(path);
    if (opened.status == SqliteStorage::OpenStatus::damaged) {
        if (moveAside(path)) opened = SqliteStorage::open(path);
    }
    if (opened.storage) return std::move(opened.storage);
    // The game reports nothing: play goes on with a store that lasts for the run.
    return std::make_unique<MemoryStorage>();
}

}  // namespace engine
