/*
 * Turns a map of typed values into one JSON text and back. Writing wraps a scalar in an object
 * whose single key names its type, and a record in a "record" array of pairs. Reading checks that
 * shape and gives up on the whole text at the first value that does not fit. The scalar helpers
 * serve both plain values and record fields.
 */
#include "engine/storage/stored_values_json.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// JSON has no number for NaN or an infinity; the library would dump them as null, which
// doubleFromJson refuses.
Json doubleToJson(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<double> doubleFromJson(const Json& json) {
    // Takes whole numbers too, so {"double": 3} reads as 3.0.
    if (json.is_number()) return json.get<double>();
    if (json == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (json == "inf") return std::numeric_limits<double>::infinity();
    if (json == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

Json scalarToJson(const Scalar& scalar) {
    if (const int* i = std::get_if<int>(&scalar)) return {{"int", *i}};
    if (const double* d = std::get_if<double>(&scalar)) return {{"double", doubleToJson(*d)}};
    if (const std::string* text = std::get_if<std::string>(&scalar)) return {{"text", *text}};
    return {{"bool", std::get<bool>(scalar)}};
}

std::optional<Scalar> scalarFromJson(const Json& json) {
    // An empty object has no member for begin() to point at, and two would leave the type
    // ambiguous.
    if (!json.is_object() || json.size() != 1) return std::nullopt;
    const auto field = json.begin();
    const std::string& type = field.key();
    const Json& value = field.value();
    if (type == "int" && value.is_number_integer()) {
        // Checked before the signed read: 18446744073709551615 would turn into -1 there and pass
        // the range check below.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<int>::max())
            return std::nullopt;
        const auto whole = value.get<std::int64_t>();
        if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(whole);
    }
    if (type == "double") {
        if (const auto d = doubleFromJson(value)) return *d;
        return std::nullopt;
    }
    if (type == "bool" && value.is_boolean()) return value.get<bool>();
    if (type == "text" && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

std::string storedValuesToJson(const StoredValues& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values) {
        if (const Record* record = std::get_if<Record>(&value)) {
            Json fields = Json::array();
            // Pairs in an array keep the field order and any repeated name, which a JSON object
            // would not.
            for (const auto& [name, scalar] : record->fields) fields.push_back({name, scalarToJson(scalar)});
            out[key] = {{"record", std::move(fields)}};
        } else if (const int* i = std::get_if<int>(&value)) {
            out[key] = scalarToJson(*i);
        } else if (const double* d = std::get_if<double>(&value)) {
            out[key] = scalarToJson(*d);
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            out[key] = scalarToJson(*text);
        } else {
            out[key] = scalarToJson(std::get<bool>(value));
        }
    }
    // Bytes that are not UTF-8 are written as U+FFFD; with the default handler dump would throw on
    // them.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<StoredValues> storedValuesFromJson(std::string_view text) {
    // With exceptions off, text that does not parse gives a discarded value, which is no object
    // and so fails the next check.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    StoredValues values;
    for (const auto& [key, value] : json.items()) {
        // scalarFromJson knows no "record" type, so records are picked out before it.
        if (value.is_object() && value.size() == 1 && value.contains("record")) {
            const Json& fields = value["record"];
            if (!fields.is_array()) return std::nullopt;
            Record record;
            for (const Json& field : fields) {
                if (!field.is_array() || field.size() != 2 || !field[0].is_string()) return std::nullopt;
                auto scalar = scalarFromJson(field[1]);
                if (!scalar) return std::nullopt;
                record.fields.emplace_back(field[0].get<std::string>(), *scalar);
            }
            values.emplace(key, std::move(record));
            continue;
        }
        auto scalar = scalarFromJson(value);
        if (!scalar) return std::nullopt;
        values.emplace(key, std::visit([](auto& v) -> Value { return std::move(v); }, *scalar));
    }
    return values;
}

}  // namespace engine
