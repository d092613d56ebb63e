#include "qa/run_backend.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.hpp"

namespace qa {

nlohmann::ordered_json RunBackend::takeSoundStarts() { return nlohmann::ordered_json::array(); }

engine::DrawStats RunBackend::lastDraw(const engine::Engine& engine) const { return engine.lastDraw(); }

}  // namespace qa
