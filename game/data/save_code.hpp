#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/storage.hpp"

class GameData;

// The save code: a whole saved game as one line of text that a player can paste into a message and load on
// another device. docs/save_code.md gives its layout.
namespace save_code {

// The layout this build writes; it reads this one and every older one.
inline constexpr int kVersion = 1;

// The code of a saved form as GameData::writeSavedForm gives it.
std::string encode(std::span<const engine::Storage::Entry> savedForm);

struct Decoded {
    // The saved form the code holds, in the order a save writes it; empty when the code is refused.
    std::vector<engine::Storage::Entry> savedForm;
    // Why the code is refused, as the player reads it; empty when it is not.
    std::string error;
};

// Checks the code whole (characters, checksum, version, every value) before it gives anything back.
Decoded decode(std::string_view code);

// The code of the game as it stands.
std::string of(const GameData& data);

// Loads the game of a code over `data`: the code is checked whole, the game as it stands is kept in `aside`
// (another key or file, so that a wrong paste can be undone by hand), then the code's game is saved and
// loaded. Returns why not, changing nothing, when the code is refused or the game cannot be kept aside.
std::string load(GameData& data, engine::Storage& aside, std::string_view code);

// What the player is told.
inline constexpr const char* kEmpty = "There is no save code to load: paste one first.";
inline constexpr const char* kNotACode = "This is not a save code of Steel Barrage.";
inline constexpr const char* kDamaged = "This save code is damaged: a character is wrong or missing.";
inline constexpr const char* kNewer =
    "This save code comes from a newer version of the game: update the game first.";
inline constexpr const char* kNotSaved =
    "The game could not be saved here (the storage refused it), so nothing was loaded.";
// Followed by the field and its value.
inline constexpr const char* kImpossible = "This save code holds a game that cannot be: ";

}  // namespace save_code
