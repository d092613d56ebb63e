#pragma once

#include <variant>

// A saved field: its key in the store or record, and the member of Owner that holds it.
template <class Owner>
struct SavedField {
    const char* key;
    std::variant<int Owner::*, double Owner::*, bool Owner::*> member;
};

// The type of the field a member pointer names.
template <class Member>
struct SavedFieldType;

template <class Owner, class Field>
struct SavedFieldType<Field Owner::*> {
    using type = Field;
};
