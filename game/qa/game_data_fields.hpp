#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "data/game_data.hpp"

namespace qa {

// Every field of the game state record by its own name, the tanks' fields inside "tanks".
nlohmann::ordered_json dumpGameData(const GameData& data);

// Writes the number or flag field at `path` ("money", "tanks.0.damage") into its own type as the game stores
// values: ints truncate toward zero, a flag is true for any number but 0, true and false are 1 and 0.
// Returns why the path names no such field, or nothing when it was written.
std::string setGameDataField(GameData& data, std::string_view path, const std::variant<double, bool>& value);

}  // namespace qa
