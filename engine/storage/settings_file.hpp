#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/settings.hpp"

namespace engine {

// The desktop's settings file (settings.json beside the saved game): one JSON object whose entries several
// writers share (the window's place, the player's flags).

// The file's object; an empty one when there is no file or it does not hold one.
nlohmann::json readSettingsFile(const std::string& path);
// Sets the top-level entries of `entries` and keeps every other, replacing the file atomically: a crash
// leaves the old file or the new one, never a part.
bool writeSettingsEntries(const std::string& path, const nlohmann::json& entries);

// The player's flags as top-level booleans of the file at `path`.
std::unique_ptr<Settings> openFileSettings(const std::string& path);

}  // namespace engine
