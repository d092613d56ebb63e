#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/value.hpp"

namespace engine {

using StoredValues = std::map<std::string, Value, std::less<>>;

// A whole store as one JSON text, for stores that keep a single string (the browser's localStorage). Each
// value keeps its type: {"key": {"int": 3}}, {"double": 2.5}, {"bool": true}, {"text": "..."}, {"record": [[name,
// scalar]...]} with a scalar as {"int": n} and the like; doubles are written so that they read back exactly, and
// the infinities and NaN as the strings "inf", "-inf" and "nan".
std::string storedValuesToJson(const StoredValues& values);
// None when the text is not such a store: not JSON, another shape, a value of no known type, an int out of
// range. Never throws.
std::optional<StoredValues> storedValuesFromJson(std::string_view text);

}  // namespace engine
