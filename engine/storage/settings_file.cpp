/*
 * Keeps the player's flags as booleans in a JSON file. Opening takes the file's boolean entries as
 * the starting flags. Each later store merges all flags into what the file holds at that moment,
 * so entries that another writer changed in between are carried over and not replaced by an old
 * copy.
 */
#include "engine/storage/settings_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace engine {
namespace {

// A settings file is a few dozen bytes; one much larger is not ours.
constexpr std::streamoff kLargestFile = 1 << 16;

// A write may take only part of the text, so the loop goes on from the first byte not yet written.
bool writeAll(int file, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(file, text.data() + written, text.size() - written);
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

class FileSettings final : public Settings {
public:
    FileSettings(std::string path, Flags flags) : Settings(std::move(flags)), path_(std::move(path)) {}

protected:
    bool store(const Flags& flags) override {
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [key, value] : flags) entries[key] = value;
        return writeSettingsEntries(path_, entries);
    }

private:
    std::string path_;
};

}  // namespace

nlohmann::json readSettingsFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nlohmann::json::object();
    std::string text;
    text.resize(static_cast<std::size_t>(kLargestFile) + 1);
    // One byte beyond the limit is asked for: 65536 bytes read are accepted, 65537 show that the
    // file is too large.
    file.read(text.data(), kLargestFile + 1);
    if (file.gcount() > kLargestFile) return nlohmann::json::object();
    text.resize(static_cast<std::size_t>(file.gcount()));
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // becomes an empty one below.
    nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
    if (!settings.is_object()) return nlohmann::json::object();
    return settings;
}

bool writeSettingsEntries(const std::string& path, const nlohmann::json& entries) {
    nlohmann::json settings = readSettingsFile(path);
    for (const auto& [key, value] : entries.items()) settings[key] = value;
    const std::string text = settings.dump() + "\n";
    // Written beside the file and renamed over it once it is on the disk.
    const std::string fresh = path + ".new";
    const int file = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    const bool written = writeAll(file, text) && ::fsync(file) == 0;
    // Closing comes first in the condition, so the descriptor is released even when the write
    // failed.
    if (::close(file) != 0 || !written || std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<Settings> openFileSettings(const std::string& path) {
    Settings::Flags flags;
    const nlohmann::json settings = readSettingsFile(path);
    for (const auto& [key, value] : settings.items()) {
        if (value.is_boolean()) flags.emplace(key, value.get<bool>());
    }
    return std::make_unique<FileSettings>(path, std::move(flags));
}

}  // namespace engine
