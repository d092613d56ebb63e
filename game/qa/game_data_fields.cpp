/*
 * Dumps the game state record to JSON and writes single fields of it by name. Both directions walk
 * the same tables, kGameDataFields and kTankFields, which pair a key with a pointer to a member,
 * so a field listed there can be both dumped and set under one name. std::visit recovers the
 * member's type, and the code for that type is chosen at compile time.
 */
#include "qa/game_data_fields.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "data/data_fields.hpp"

namespace qa {
namespace {

template <class Owner, std::size_t N>
void dumpFields(nlohmann::ordered_json& out, const Owner& owner, const DataField<Owner> (&fields)[N]) {
    for (const DataField<Owner>& field : fields) {
        std::visit(
            [&](auto member) {
                // The owner is const, so the expression's type is a const reference; both parts
                // must be stripped before it can equal Amount.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(owner.*member)>, Amount>) {
                    out[field.key] = amountJson(owner.*member);
                } else {
                    out[field.key] = owner.*member;
                }
            },
            field.member);
    }
}

// Turns a flag into 1 or 0 first, so that setField has one kind of value to convert for each field
// type.
Amount asNumber(const std::variant<Amount, bool>& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    return std::get<Amount>(value);
}

// Searches the table for an exact key and converts the number to the type of the field found.
// False means that no key matched and the owner is untouched.
template <class Owner, std::size_t N>
bool setField(Owner& owner, std::string_view name, const DataField<Owner> (&fields)[N],
              const std::variant<Amount, bool>& value) {
    for (const DataField<Owner>& field : fields) {
        if (name != field.key) continue;
        const Amount number = asNumber(value);
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(owner.*member)>;
                if constexpr (std::is_same_v<Field, int>) {
                    owner.*member = truncateToInt(number.toDouble());
                } else if constexpr (std::is_same_v<Field, bool>) {
                    owner.*member = number != 0;
                } else if constexpr (std::is_same_v<Field, double>) {
                    owner.*member = number.toDouble();
                } else {
                    owner.*member = number;
                }
            },
            field.member);
        return true;
    }
    return false;
}

}  // namespace

nlohmann::ordered_json amountJson(Amount amount) {
    if (amount.isBig()) return amount.toText();
    return amount.toDouble();
}

nlohmann::ordered_json dumpGameData(const GameData& data) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    dumpFields(out, data, kGameDataFields);
    out["priceTanks"] = data.priceTanks;
    // "ranks" is filled before "tanks" is added, since a new key can move the members of an
    // ordered_json and leave this reference dangling.
    nlohmann::ordered_json& ranks = out["ranks"] = nlohmann::ordered_json::array();
    for (const RankData& rank : data.ranks) ranks.push_back({{"name", rank.name}, {"imgPath", rank.imgPath}});
    nlohmann::ordered_json& tanks = out["tanks"] = nlohmann::ordered_json::array();
    for (const TankData& tank : data.tanks) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        dumpFields(entry, tank, kTankFields);
        entry["img"] = tank.img;
        tanks.push_back(std::move(entry));
    }
    return out;
}

std::string setGameDataField(GameData& data, std::string_view path, const std::variant<Amount, bool>& value) {
    constexpr std::string_view kTanks = "tanks.";
    if (!path.starts_with(kTanks)) {
        if (setField(data, path, kGameDataFields, value)) return {};
        return "no number or flag field '" + std::string(path) + "' in the game state";
    }
    const std::string_view rest = path.substr(kTanks.size());
    // For "tanks.0.damage", `rest` is "0.damage", the dot is at 1, the index is 0 and the field is
    // "damage".
    const std::size_t dot = rest.find('.');
    std::size_t index = 0;
    // Without a dot, `dot` is npos, and min keeps the end of the range inside the text.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + std::min(dot, rest.size()), index);
    // The missing dot is tested first, so npos is never added to the pointer. Digits must run
    // right up to the dot: "tanks.1x.damage" stops at the 'x' and is refused.
    if (dot == std::string_view::npos || error != std::errc() || end != rest.data() + dot) {
        return "'" + std::string(path) + "' is not tanks.I.FIELD";
    }
    if (index >= data.tanks.size()) {
        return "no tank " + std::to_string(index) + " (there are " + std::to_string(data.tanks.size()) + ")";
    }
    if (setField(data.tanks[index], rest.substr(dot + 1), kTankFields, value)) return {};
    return "no number or flag field '" + std::string(rest.substr(dot + 1)) + "' in a tank";
}

}  // namespace qa
