// The saved game as the store returns it: a JSON object of key → value, where a whole number is an int, a
// fraction a double, a flag a flag, an object a record of its scalar members and a string the text the file
// store keeps for a record. Whatever the store holds, loading gives a playable state, and saving that state
// and loading it again gives back the same save.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "data/game_data.hpp"
#include "engine/storage/stored_text.hpp"
#include "tools/big_number.hpp"

namespace {

std::optional<engine::Scalar> scalarOf(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max())
            return value.get<double>();
        const auto whole = engine::narrowInt(value.get<std::int64_t>());
        if (whole) return *whole;
        return value.get<double>();
    }
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

// A string is a tank record as the file store writes one, or else a text value.
std::optional<engine::Value> valueOf(const nlohmann::json& value) {
    if (value.is_string()) {
        const auto record = engine::decodeRecord(value.get_ref<const std::string&>());
        if (record) return *record;
        return value.get<std::string>();
    }
    if (const auto scalar = scalarOf(value)) return std::visit([](auto v) { return engine::Value(v); }, *scalar);
    if (value.is_object()) {
        engine::Record record;
        for (const auto& [name, member] : value.items()) {
            if (const auto scalar = scalarOf(member)) record.fields.emplace_back(name, *scalar);
        }
        return record;
    }
    return std::nullopt;
}

// Keeps the last batch written, and answers from it.
class BatchStorage : public engine::Storage {
public:
    std::optional<engine::Value> get(std::string_view key) const override {
        for (const Entry& entry : batch)
            if (entry.key == key) return entry.value;
        return std::nullopt;
    }
    std::vector<Entry> batch;

protected:
    bool commit(std::span<const Entry> entries) override {
        batch.assign(entries.begin(), entries.end());
        return true;
    }
    bool eraseAll() override {
        batch.clear();
        return true;
    }
};

std::string textOf(const engine::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const double* d = std::get_if<double>(&value)) return "double " + engine::doubleText(*d);
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const std::string* text = std::get_if<std::string>(&value)) return "text " + *text;
    return engine::encodeRecord(std::get<engine::Record>(value));
}

std::string textOf(const std::vector<engine::Storage::Entry>& batch) {
    std::string text;
    for (const auto& entry : batch) text += entry.key + "=" + textOf(entry.value) + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json stored = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!stored.is_object()) return 0;
    std::vector<engine::Storage::Entry> entries;
    for (const auto& [key, value] : stored.items()) {
        if (auto typed = valueOf(value)) entries.push_back({key, std::move(*typed)});
    }
    BatchStorage storage;
    storage.write(entries);

    GameData game(storage);
    if (game.tanks.size() != 3) std::abort();
    for (int index = 0; index < 3; ++index)
        if (game.tanks[static_cast<std::size_t>(index)].id != index + 1) std::abort();
    // Whatever was stored, no amount is infinite or NaN.
    for (const Amount amount : {game.money, game.bossHealth, game.bossDamage, game.startHealth,
                                game.tanks[0].priceUpHealth, game.tanks[1].health, game.tanks[2].crit})
        if (BigNumber::format(amount).empty() || !std::isfinite(amount.mantissa())) std::abort();

    game.save();
    const std::string saved = textOf(storage.batch);
    GameData loaded(storage);
    loaded.save();
    if (textOf(storage.batch) != saved) std::abort();
    return 0;
}
