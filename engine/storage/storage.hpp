#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/value.hpp"

namespace engine {

// A persistent typed key/value store. A value of another type than the one asked for counts as missing,
// so the caller's default comes back. Writes report whether they were committed.
class Storage {
public:
    struct Entry {
        std::string key;
        Value value;
    };

    virtual ~Storage() = default;

    // All entries are committed together or none is; later entries win over earlier ones of the same key.
    bool write(std::span<const Entry> entries);
    bool set(std::string key, Value value);
    bool clear();
    // For a store whose saved game the game cannot use: what it holds is kept where no save overwrites it,
    // as a damaged file is (never deleted), and the store is left empty for a new game. False when it could
    // not be kept aside; the store is then left as it was.
    virtual bool setAside() { return clear(); }

    virtual std::optional<Value> get(std::string_view key) const = 0;
    int getInt(std::string_view key, int def) const;
    double getDouble(std::string_view key, double def) const;
    bool getBool(std::string_view key, bool def) const;
    std::optional<Record> getRecord(std::string_view key) const;

    // Waits for writes that another thread makes (none here); false when one of them was refused since the
    // last flush.
    virtual bool flush() { return true; }

    // Writes and clears that were committed, for the QA harness.
    virtual int commitCount() const { return commitCount_; }

protected:
    virtual bool commit(std::span<const Entry> entries) = 0;
    virtual bool eraseAll() = 0;

private:
    int commitCount_ = 0;
};

}  // namespace engine
