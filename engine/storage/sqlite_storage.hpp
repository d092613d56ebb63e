#pragma once

#include <memory>
#include <string>

#include "engine/storage/storage.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A store in one SQLite file. Every write is one transaction with a rollback journal and full syncs, so a
// crash or a power loss leaves either all of a batch or none of it.
class SqliteStorage : public Storage {
public:
    enum class OpenStatus {
        opened,
        // The file is not a database, or a damaged one.
        damaged,
        // The file cannot be opened, created or written, or is some other program's database.
        unavailable,
    };

    struct Opened {
        std::unique_ptr<SqliteStorage> storage;
        OpenStatus status;
    };

    // Creates the file when it does not exist. Leaves a damaged file as it is, for the caller to decide.
    static Opened open(const std::string& path);

    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;
    ~SqliteStorage() override;

    std::optional<Value> get(std::string_view key) const override;

protected:
    bool commit(std::span<const Entry> entries) override;
    bool eraseAll() override;

private:
    explicit SqliteStorage(sqlite3* db) : db_(db) {}
    OpenStatus prepare();
    OpenStatus quickCheck();
    bool exec(const char* sql);

    sqlite3* db_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
