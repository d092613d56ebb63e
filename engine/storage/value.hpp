#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// What a record field can hold. Text is for what a type of its own cannot hold (an amount beyond the
// double range).
using Scalar = std::variant<int, double, bool, std::string>;

// A keyed record: named typed fields in the order they were written.
struct Record {
    std::vector<std::pair<std::string, Scalar>> fields;

    const Scalar* find(std::string_view name) const;

    // A field of another type counts as missing, like a stored value of another type.
    template <class T>
    std::optional<T> field(std::string_view name) const {
        const Scalar* scalar = find(name);
        if (scalar == nullptr) return std::nullopt;
        if (const T* value = std::get_if<T>(scalar)) return *value;
        return std::nullopt;
    }

    bool operator==(const Record&) const = default;
};

using Value = std::variant<int, double, bool, std::string, Record>;

}  // namespace engine
