/*
 * Supplies the default for backends that record no sounds: an empty array.
 */
#include "qa/run_backend.hpp"

#include <nlohmann/json.hpp>

namespace qa {

nlohmann::ordered_json RunBackend::takeSoundStarts() { return nlohmann::ordered_json::array(); }

}  // namespace qa
