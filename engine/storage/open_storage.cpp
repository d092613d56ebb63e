#include "engine/storage/open_storage.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/storage/memory_storage.hpp"
#include "engine/storage/sqlite_storage.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Returns the new name, or an empty string when the file could not be moved. SQLite has already played
// back or dropped a journal beside the file while it read the file.
std::string moveAside(const std::string& path) {
    std::error_code error;
    int n = 1;
    while (fs::exists(fs::symlink_status(path + ".damaged-" + std::to_string(n), error))) ++n;
    const std::string target = path + ".damaged-" + std::to_string(n);
    fs::rename(path, target, error);
    if (error) return {};
    return target;
}

}  // namespace

std::unique_ptr<Storage> openStorage(const std::string& path) {
    if (path == ":memory:") return std::make_unique<MemoryStorage>();
    SqliteStorage::Opened opened = SqliteStorage::open(path);
    if (opened.status == SqliteStorage::OpenStatus::damaged) {
        const std::string movedTo = moveAside(path);
        if (!movedTo.empty()) {
            std::fprintf(stderr, "storage: %s is damaged, moved to %s\n", path.c_str(), movedTo.c_str());
            opened = SqliteStorage::open(path);
        }
    }
    if (opened.storage) return std::move(opened.storage);
    std::fprintf(stderr, "storage: cannot use %s, progress lasts for this run only\n", path.c_str());
    return std::make_unique<MemoryStorage>();
}

}  // namespace engine
