#pragma once

#include <memory>
#include <string>

#include "engine/storage/storage.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A store in one SQLite file. Every write is one transaction with a rollback journal and full syncs, so a
// crash or a power loss leaves either all of a batch or none of it. A full disk or a folder that turns
// read-only refuses a batch whole; a file that may only be read is opened for reading, and its batches are
// refused until it may be written again; a file deleted or replaced during play is opened anew at its path
// for the next batch, so that saves never go into a file that is gone.
class SqliteStorage : public Storage {
public:
    enum class OpenStatus {
        opened,
        // The file is not a database, or a damaged one.
        damaged,
        // The file cannot be opened or created, or is some other program's database.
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
    // The file is moved aside as a damaged one and a new one is opened at its path.
    bool setAside() override;

    // Moves a file aside to the first free "<path>.damaged-<n>"; false when it could not be moved.
    static bool moveAside(const std::string& path);

protected:
    bool commit(std::span<const Entry> entries) override;
    bool eraseAll() override;

private:
    SqliteStorage(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    OpenStatus prepare();
    // False when the connection is read-only or its file has gone, and opening the path anew gives no
    // writable store.
    bool writableConnection();
    OpenStatus quickCheck();
    bool exec(const char* sql);

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
