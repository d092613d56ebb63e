/*
 * Turns doubles and records into text and back for storage. A record becomes a JSON array with one
 * [name, type, value] triple per field, in the record's order. Decoding is all or nothing: one
 * field that does not fit refuses the whole record.
 */
#include "engine/storage/stored_text.hpp"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/double_text.hpp"

namespace engine {
namespace {

// These names are part of the stored text: if one changes, decodeField refuses fields saved under
// the old name.
constexpr const char* kFieldInt = "int";
constexpr const char* kFieldDouble = "double";
constexpr const char* kFieldBool = "bool";
constexpr const char* kFieldText = "text";

std::optional<Scalar> decodeField(const nlohmann::json& type, const nlohmann::json& value) {
    if (type == kFieldInt && value.is_number_integer()) return narrowInt(value.get<std::int64_t>());
    if (type == kFieldDouble && value.is_string()) return parseDoubleText(value.get_ref<const std::string&>());
    if (type == kFieldBool && value.is_boolean()) return value.get<bool>();
    if (type == kFieldText && value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

std::string doubleText(double value) {
    char buffer[32];
    const auto result = writeShortest(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseDoubleText(std::string_view text) {
    double value = 0;
    const auto result = readDouble(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text; anything left over after it refuses the value.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// With a 32-bit int, 2147483647 passes and 2147483648 gives nullopt instead of wrapping round.
std::optional<int> narrowInt(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string encodeRecord(const Record& record) {
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& [name, scalar] : record.fields) {
        if (const int* i = std::get_if<int>(&scalar)) {
            // A field "lives" holding 3 becomes ["lives","int",3].
            fields.push_back({name, kFieldInt, *i});
        } else if (const double* d = std::get_if<double>(&scalar)) {
            // Kept as a string, since the JSON library would dump an infinity or NaN as null.
            fields.push_back({name, kFieldDouble, doubleText(*d)});
        } else if (const std::string* text = std::get_if<std::string>(&scalar)) {
            fields.push_back({name, kFieldText, *text});
        } else {
            fields.push_back({name, kFieldBool, std::get<bool>(scalar)});
        }
    }
    // Throws when a name or text is not UTF-8; callers must be ready for that.
    return fields.dump();
}

std::optional<Record> decodeRecord(std::string_view text) {
    // Malformed text gives a discarded value here, not an exception, and fails the array test.
    const nlohmann::json fields = nlohmann::json::parse(text, nullptr, false);
    if (!fields.is_array()) return std::nullopt;
    Record record;
    record.fields.reserve(fields.size());
    for (const nlohmann::json& field : fields) {
        if (!field.is_array() || field.size() != 3 || !field[0].is_string()) return std::nullopt;
        std::optional<Scalar> scalar = decodeField(field[1], field[2]);
        if (!scalar) return std::nullopt;
        record.fields.emplace_back(field[0].get<std::string>(), *scalar);
    }
    return record;
}

}  // namespace engine
