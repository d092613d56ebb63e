#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "data/game_data.hpp"
#include "tools/amount.hpp"

namespace qa {

// Every field of the game state record by its own name, the tanks' fields inside "tanks".
nlohmann::ordered_json dumpGameData(const GameData& data);

// An amount as the dumps write it: a JSON number while it is a double, its text ("1.5e400") beyond.
nlohmann::ordered_json amountJson(Amount amount);

// Writes the number or flag field at `path` ("money", "tanks.0.damage") into its own type as the game stores
// values: ints truncate toward zero (and stay at the end of their range beyond it), a flag is true for any
// number but 0, true and false are 1 and 0. Returns why the path names no such field, or nothing when it was
// written.
std::string setGameDataField(GameData& data, std::string_view path, const std::variant<Amount, bool>& value);

}  // namespace qa
