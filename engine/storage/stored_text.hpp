#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/value.hpp"

namespace engine {

// How the file store writes values it keeps as text. Doubles are their shortest round-trip decimal text:
// exact for every value, -0, subnormals and infinities included, and readable in the file. A record is a JSON
// array of [name, type, value] triples, which keeps the field order.
std::string doubleText(double value);
std::optional<double> parseDoubleText(std::string_view text);

// A whole number as an int; none beyond int's range.
std::optional<int> narrowInt(std::int64_t value);

// Throws nlohmann::json::exception for a field name that is not UTF-8.
std::string encodeRecord(const Record& record);
// None for text that is not a record as encodeRecord writes one.
std::optional<Record> decodeRecord(std::string_view text);

}  // namespace engine
