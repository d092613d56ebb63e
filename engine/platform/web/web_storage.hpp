#pragma once

#include <memory>
#include <string>

#include "engine/storage/settings.hpp"
#include "engine/storage/storage.hpp"
#include "engine/storage/stored_values_json.hpp"

namespace engine {

// The saved game in the browser's localStorage: the whole store as one JSON value under one key, each commit
// written whole in one synchronous setItem, so a tab closed in the middle leaves the old save or the new one.
class WebStorage final : public Storage {
public:
    // The store under `key`. Storage that is off or throws gives a store lasting the visit, with a notice on
    // the page. A value that does not parse is kept aside under "<key>.damaged-<n>", never deleted, and a new
    // game starts; if it cannot be kept aside, play goes on in memory and the value stays where it is.
    static std::unique_ptr<Storage> open(const std::string& key);

    std::optional<Value> get(std::string_view key) const override;
    // Kept under "<key>.damaged-<n>" as a value that does not parse is.
    bool setAside() override;

protected:
    bool commit(std::span<const Entry> entries) override;
    bool eraseAll() override;

private:
    WebStorage(std::string key, StoredValues values) : key_(std::move(key)), values_(std::move(values)) {}
    bool store(const StoredValues& values);

    std::string key_;
    StoredValues values_;
    bool warned_ = false;
};

// The player's settings as one JSON object of flags under `key` of localStorage, beside the saved game's key;
// a value that does not read gives no settings. Storage that is off gives settings lasting the visit.
std::unique_ptr<Settings> openWebSettings(const std::string& key);

// A one-line notice on the page, above the game.
void showPageNotice(const std::string& text);

}  // namespace engine
