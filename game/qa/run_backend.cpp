#include "qa/run_backend.hpp"

#include "engine/runtime/engine.hpp"

namespace qa {

engine::DrawStats RunBackend::lastDraw(const engine::Engine& engine) const { return engine.lastDraw(); }

}  // namespace qa
