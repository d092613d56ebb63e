#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "tools/amount.hpp"

// A number or flag field of a record by its own name, which is also its key where the field is saved.
template <class Owner>
struct DataField {
    const char* key;
    std::variant<int Owner::*, double Owner::*, bool Owner::*, Amount Owner::*> member;
    bool isSaved = true;
};

// The type of the field a member pointer names.
template <class Member>
struct DataFieldType;

template <class Owner, class Field>
struct DataFieldType<Field Owner::*> {
    using type = Field;
};

// A store into an int: toward zero, and a value beyond int's range stays at its end.
inline int truncateToInt(double value) {
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// A field as the store keeps it. An amount in the double range is that double, as saves have always held it;
// beyond, its text, which reads back exactly.
template <class Stored, class Field>
Stored storedValue(const Field& value) {
    if constexpr (std::is_same_v<Field, Amount>) {
        if (value.isBig()) return Stored(value.toText());
        return Stored(value.toDouble());
    } else {
        return Stored(value);
    }
}

enum class StoredRead {
    read,
    // Missing, or of a type the field cannot take: the caller keeps its default.
    missing,
    // An amount that is neither a finite double nor an amount's text: the save cannot be used.
    damaged,
};

// A stored value (of the store or of a record field) into a field's type. A decimal stored for a whole
// number truncates toward zero, as every store into an int does.
template <class Stored, class Field>
StoredRead readStored(const Stored* stored, Field& field) {
    if (stored == nullptr) return StoredRead::missing;
    if constexpr (std::is_same_v<Field, Amount>) {
        if (const double* number = std::get_if<double>(stored)) {
            if (!std::isfinite(*number)) return StoredRead::damaged;
            field = *number;
            return StoredRead::read;
        }
        if (const std::string* text = std::get_if<std::string>(stored)) {
            const std::optional<Amount> amount = Amount::parse(*text);
            if (!amount) return StoredRead::damaged;
            field = *amount;
            return StoredRead::read;
        }
        return StoredRead::missing;
    } else {
        if (const Field* typed = std::get_if<Field>(stored)) {
            field = *typed;
            return StoredRead::read;
        }
        if constexpr (std::is_same_v<Field, int>) {
            const double* number = std::get_if<double>(stored);
            if (number != nullptr && !std::isnan(*number)) {
                field = truncateToInt(*number);
                return StoredRead::read;
            }
        }
        return StoredRead::missing;
    }
}
