/*
 * Carries saves and settings between C++ and localStorage through small JavaScript functions that
 * turn a thrown exception into a status code. Reads go through readKey, which keeps a missing key
 * apart from storage that cannot be used; that difference decides whether open and openWebSettings
 * return a browser-backed object or a memory one. After opening, WebStorage answers get from
 * values_ alone, and each change rewrites the full JSON text under its key. Text that cannot be
 * used is copied by keepAside before anything may overwrite it.
 */
#include "engine/platform/web/web_storage.hpp"

#include <emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/storage/memory_storage.hpp"

// 1 with the value in *out (to be freed), 0 when the key holds nothing, -1 when storage is off or throws.
// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(int, sb_local_storage_read, (const char* key, char** out), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        // lengthBytesUTF8 leaves out the terminating zero, so one byte is added: "é" takes two
        // bytes and needs three here.
        const length = lengthBytesUTF8(value) + 1;
        const text = _malloc(length);
        stringToUTF8(value, text, length);
        // `out` is a byte address while HEAPU32 is indexed in 4-byte words, so address 4096
        // becomes index 1024.
        HEAPU32[out >> 2] = text;
        return 1;
    } catch (error) {
        return -1;
    }
});

// 1 when written, 0 when the browser refused (full, off).
EM_JS(int, sb_local_storage_write, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (error) {
        return 0;
    }
});

EM_JS(void, sb_page_notice, (const char* text), {
    if (window.steelbarrageNotice) window.steelbarrageNotice(UTF8ToString(text));
});
// clang-format on

namespace engine {
namespace {

constexpr const char* kStorageOff =
    "This browser keeps no saved games here (storage is off or full): your progress lasts until the page "
    "closes.";
constexpr const char* kSaveRefused = "The browser refused to save the game (storage full or off).";

enum class Read { Found, Missing, Unavailable };

// `value` is assigned only on Found; on the other two results the caller's string stays as it was.
Read readKey(const std::string& key, std::string& value) {
    char* text = nullptr;
    const int status = sb_local_storage_read(key.c_str(), &text);
    if (status < 0) return Read::Unavailable;
    if (status == 0) return Read::Missing;
    value = text;
    std::free(text);
    return Read::Found;
}

// Copies a damaged save to the first free "<key>.damaged-<n>".
bool keepAside(const std::string& key, const std::string& value) {
    // Names are tried in order: with "<key>.damaged-1" and "-2" taken, the copy goes to "-3".
    // After 999 taken names it gives up and returns false, so an earlier copy is never
    // overwritten.
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = key + ".damaged-" + std::to_string(n);
        std::string existing;
        const Read read = readKey(aside, existing);
        if (read == Read::Unavailable) return false;
        if (read == Read::Found) continue;
        return sb_local_storage_write(aside.c_str(), value.c_str()) == 1;
    }
    return false;
}

class WebSettings final : public Settings {
public:
    WebSettings(std::string key, Flags flags) : Settings(std::move(flags)), key_(std::move(key)) {}

protected:
    bool store(const Flags& flags) override {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [name, value] : flags) object[name] = value;
        return sb_local_storage_write(key_.c_str(), object.dump().c_str()) == 1;
    }

private:
    std::string key_;
};

}  // namespace

std::unique_ptr<Settings> openWebSettings(const std::string& key) {
    std::string text;
    if (readKey(key, text) == Read::Unavailable) return std::make_unique<MemorySettings>();
    Settings::Flags flags;
    // With exceptions turned off, bad text gives a discarded value, which is not an object. A
    // missing key leaves `text` empty and ends the same way, with no flags.
    const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
    if (object.is_object()) {
        for (const auto& [name, value] : object.items()) {
            // Entries that are not booleans are skipped, so one odd value does not cost the player
            // the other flags.
            if (value.is_boolean()) flags.emplace(name, value.get<bool>());
        }
    }
    return std::make_unique<WebSettings>(key, std::move(flags));
}

void showPageNotice(const std::string& text) { sb_page_notice(text.c_str()); }

std::unique_ptr<Storage> WebStorage::open(const std::string& key) {
    std::string text;
    const Read read = readKey(key, text);
    if (read == Read::Unavailable) {
        showPageNotice(kStorageOff);
        return std::make_unique<MemoryStorage>();
    }
    // The constructor is private, so std::make_unique cannot call it. Nothing is written yet: the
    // key appears with the first store.
    if (read == Read::Missing) return std::unique_ptr<Storage>(new WebStorage(key, {}));
    if (auto values = storedValuesFromJson(text))
        return std::unique_ptr<Storage>(new WebStorage(key, std::move(*values)));
    if (!keepAside(key, text)) {
        showPageNotice(kStorageOff);
        return std::make_unique<MemoryStorage>();
    }
    return std::unique_ptr<Storage>(new WebStorage(key, {}));
}

std::optional<Value> WebStorage::get(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool WebStorage::store(const StoredValues& values) {
    if (sb_local_storage_write(key_.c_str(), storedValuesToJson(values).c_str()) == 1) return true;
    // One notice per WebStorage object: warned_ is not reset by a later successful write, though
    // each refused write still returns false.
    if (!warned_) showPageNotice(kSaveRefused);
    warned_ = true;
    return false;
}

bool WebStorage::commit(std::span<const Entry> entries) {
    // What the browser refuses still lasts the visit.
    for (const Entry& entry : entries) values_.insert_or_assign(entry.key, entry.value);
    return store(values_);
}

bool WebStorage::setAside() {
    std::string text;
    // The copy is taken from the browser's text, not from values_, which can be ahead of it after
    // a refused write. It must succeed before the store below replaces that text; on failure both
    // the text and values_ are left alone.
    if (readKey(key_, text) == Read::Found && !keepAside(key_, text)) return false;
    values_.clear();
    return store(values_);
}

bool WebStorage::eraseAll() {
    values_.clear();
    return store(values_);
}

}  // namespace engine
