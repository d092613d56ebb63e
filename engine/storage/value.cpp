/*
 * Scans a record's fields in order, so of two with one name the first wins.
 */
#include "engine/storage/value.hpp"

namespace engine {

const Scalar* Record::find(std::string_view name) const {
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) return &value;
    }
    return nullptr;
}

}  // namespace engine
