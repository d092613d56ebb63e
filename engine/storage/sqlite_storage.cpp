/*
 * Opens the database, checks it and prepares three statements that serve the later lookups,
 * inserts and erasures. Each row pairs a type tag with a value, so that reading can rebuild the
 * kind of value that was written. Batches and erasures first go through writableConnection, which
 * may replace the connection together with its statements; lookups use whichever connection is
 * current. A replacement opens a second object and swaps handles with it, so that object's
 * destructor closes the old ones.
 */
#include "engine/storage/sqlite_storage.hpp"

#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/storage/stored_text.hpp"

namespace engine {
namespace {

// The type column of a row.
enum StoredType : int { kStoredInt = 0, kStoredDouble = 1, kStoredBool = 2, kStoredRecord = 3, kStoredText = 4 };

// The view points into SQLite's own memory and ends with the next step, reset or finalize of the
// statement, so callers copy, parse or compare it at once. The text is fetched before its length,
// because fetching may convert the value and the byte count must be that of the converted text.
std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Expects the type tag in column 0 and the value in column 1, as select_ returns them. A value
// whose storage class does not fit its tag, or an unknown tag, gives nullopt, so the entry counts
// as missing.
std::optional<Value> decodeColumn(sqlite3_stmt* statement) {
    const int valueType = sqlite3_column_type(statement, 1);
    switch (sqlite3_column_int(statement, 0)) {
        case kStoredInt:
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            return narrowInt(sqlite3_column_int64(statement, 1));
        case kStoredDouble:
            if (valueType != SQLITE_TEXT) return std::nullopt;
            return parseDoubleText(columnText(statement, 1));
        case kStoredBool: {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const std::int64_t flag = sqlite3_column_int64(statement, 1);
            if (flag != 0 && flag != 1) return std::nullopt;
            return flag == 1;
        }
        case kStoredRecord:
            if (valueType != SQLITE_TEXT) return std::nullopt;
            return decodeRecord(columnText(statement, 1));
        case kStoredText:
            if (valueType != SQLITE_TEXT) return std::nullopt;
            return std::string(columnText(statement, 1));
        default:
            return std::nullopt;
    }
}

// SQLITE_TRANSIENT makes SQLite take its own copy: bindValue passes temporary and local strings
// that are gone before the statement is stepped.
bool bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// Fills parameters 2 (tag) and 3 (value) of upsert_; commit binds the key as parameter 1. The tag
// and the kind bound here must agree with what decodeColumn accepts, or the entry could be written
// but not read back.
bool bindValue(sqlite3_stmt* statement, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return sqlite3_bind_int(statement, 2, kStoredInt) == SQLITE_OK &&
               sqlite3_bind_int(statement, 3, *i) == SQLITE_OK;
    }
    if (const double* d = std::get_if<double>(&value)) {
        return sqlite3_bind_int(statement, 2, kStoredDouble) == SQLITE_OK &&
               bindText(statement, 3, doubleText(*d));
    }
    if (const bool* b = std::get_if<bool>(&value)) {
        return sqlite3_bind_int(statement, 2, kStoredBool) == SQLITE_OK &&
               sqlite3_bind_int(statement, 3, *b ? 1 : 0) == SQLITE_OK;
    }
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return sqlite3_bind_int(statement, 2, kStoredText) == SQLITE_OK && bindText(statement, 3, *text);
    }
    std::string text;
    try {
        text = encodeRecord(std::get<Record>(value));
    } catch (const nlohmann::json::exception&) {
        // A field name that is not UTF-8 cannot be written as JSON; the batch is refused.
        return false;
    }
    return sqlite3_bind_int(statement, 2, kStoredRecord) == SQLITE_OK && bindText(statement, 3, text);
}

// Leaves a cached statement ready for its next use, however the current one ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

SqliteStorage::OpenStatus statusOf(int code) {
    // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return SqliteStorage::OpenStatus::damaged;
    return SqliteStorage::OpenStatus::unavailable;
}

}  // namespace

SqliteStorage::Opened SqliteStorage::open(const std::string& path) {
#ifdef SIGXFSZ
    // A write beyond a file-size limit then fails as one on a full disk does, instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must still be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return {nullptr, OpenStatus::unavailable};
    }
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db, path));
    // SQLite does not read the file until it is first needed, so one that is not a database shows
    // up here and not in the call above.
    const OpenStatus status = storage->prepare();
    if (status != OpenStatus::opened) storage.reset();
    return {std::move(storage), status};
}

SqliteStorage::OpenStatus SqliteStorage::prepare() {
    // A lock held by another connection is waited for, up to 1000 ms, before a call fails as busy.
    sqlite3_busy_timeout(db_, 1000);
    if (!exec("PRAGMA journal_mode=DELETE") || !exec("PRAGMA synchronous=FULL")) {
        return statusOf(sqlite3_errcode(db_));
    }
    if (const OpenStatus check = quickCheck(); check != OpenStatus::opened) return check;
    // SQLite opens a file it may not write read-only: its saved game still loads. One without our table
    // holds nothing to load and could not take a save.
    const bool readOnly = sqlite3_db_readonly(db_, "main") != 0;
    // The value column has no declared type, so SQLite keeps integers and text as they are bound,
    // which decodeColumn relies on.
    if (!readOnly &&
        !exec("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value)")) {
        return statusOf(sqlite3_errcode(db_));
    }
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    if (sqlite3_prepare_v3(db_, "SELECT type, value FROM entries WHERE key = ?1", -1, flags, &select_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)", -1, flags,
                           &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM entries", -1, flags, &deleteAll_, nullptr) != SQLITE_OK) {
        // Also some other program's database with a table of another shape under our name: left alone.
        return statusOf(sqlite3_errcode(db_));
    }
    return OpenStatus::opened;
}

// Damage in pages that a lookup would reach only later is found now, while the file can still be set aside.
SqliteStorage::OpenStatus SqliteStorage::quickCheck() {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        return statusOf(sqlite3_errcode(db_));
    }
    const int step = sqlite3_step(check);
    // A sound database gives a single row reading "ok"; otherwise the rows describe problems. The
    // text is compared before finalize frees it.
    const bool healthy = step == SQLITE_ROW && columnText(check, 0) == "ok";
    sqlite3_finalize(check);
    if (healthy) return OpenStatus::opened;
    // Without a row the step's own code decides, so a file that is merely locked is unavailable
    // and does not count as damaged.
    return step == SQLITE_ROW ? OpenStatus::damaged : statusOf(step);
}

// The statements go first, since sqlite3_close refuses a connection that still has some.
// Finalizing null does nothing, so this also serves an object whose prepare stopped halfway.
SqliteStorage::~SqliteStorage() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

bool SqliteStorage::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<Value> SqliteStorage::get(std::string_view key) const {
    // Reset on leaving, after the result has been built from the row; this also ends the read, so
    // no lock stays on the file.
    const StatementUse use(select_);
    if (!bindText(select_, 1, key) || sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    return decodeColumn(select_);
}

// SQLite has already played back or dropped a journal beside the file while it read the file.
bool SqliteStorage::moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // With 1 and 2 taken, the loop stops at 3. The link itself is examined, so a dangling symbolic
    // link also counts as taken.
    int n = 1;
    while (fs::exists(fs::symlink_status(path + ".damaged-" + std::to_string(n), error))) ++n;
    const std::string target = path + ".damaged-" + std::to_string(n);
    fs::rename(path, target, error);
    return !error;
}

bool SqliteStorage::setAside() {
    if (!moveAside(path_)) return false;
    Opened reopened = open(path_);
    if (!reopened.storage) return false;
    // The connection to the file set aside goes with the other object.
    std::swap(db_, reopened.storage->db_);
    // Statements belong to the connection that prepared them, so all four handles change places
    // together.
    std::swap(select_, reopened.storage->select_);
    std::swap(upsert_, reopened.storage->upsert_);
    std::swap(deleteAll_, reopened.storage->deleteAll_);
    return true;
}

bool SqliteStorage::writableConnection() {
    // An open descriptor still reaches a file that was deleted or renamed, so writes would succeed
    // without showing at the path. If the query itself fails, the file counts as not moved.
    int moved = 0;
    const bool stale =
        sqlite3_db_readonly(db_, "main") != 0 ||
        (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0);
    if (!stale) return true;
    Opened reopened = open(path_);
    // On failure the present connection stays in place, and lookups go on with it.
    if (!reopened.storage || sqlite3_db_readonly(reopened.storage->db_, "main") != 0) return false;
    // The stale connection goes with the other object.
    std::swap(db_, reopened.storage->db_);
    std::swap(select_, reopened.storage->select_);
    std::swap(upsert_, reopened.storage->upsert_);
    std::swap(deleteAll_, reopened.storage->deleteAll_);
    return true;
}

bool SqliteStorage::commit(std::span<const Entry> entries) {
    // IMMEDIATE takes the write lock at the start, so a competing writer is met before any row is
    // changed.
    if (!writableConnection() || !exec("BEGIN IMMEDIATE")) return false;
    for (const Entry& entry : entries) {
        const StatementUse use(upsert_);
        if (!bindText(upsert_, 1, entry.key) || !bindValue(upsert_, entry.value) ||
            sqlite3_step(upsert_) != SQLITE_DONE) {
            exec("ROLLBACK");
            return false;
        }
    }
    if (exec("COMMIT")) return true;
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then be refused.
    exec("ROLLBACK");
    return false;
}

bool SqliteStorage::eraseAll() {
    if (!writableConnection()) return false;
    // Made only after writableConnection, which may have swapped in another deleteAll_. The single
    // DELETE is a transaction of its own.
    const StatementUse use(deleteAll_);
    return sqlite3_step(deleteAll_) == SQLITE_DONE;
}

}  // namespace engine
