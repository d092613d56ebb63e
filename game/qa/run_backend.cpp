/*
 * Supplies the defaults a backend can keep: the aside store and the settings live only in memory,
 * no sound starts are reported, and draw costs are the engine's own.
 */
#include "qa/run_backend.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.hpp"
#include "engine/storage/memory_storage.hpp"

namespace qa {

std::unique_ptr<engine::Storage> RunBackend::openAsideStore() { return std::make_unique<engine::MemoryStorage>(); }

std::unique_ptr<engine::Settings> RunBackend::openSettings() { return std::make_unique<engine::MemorySettings>(); }

nlohmann::ordered_json RunBackend::takeSoundStarts() { return nlohmann::ordered_json::array(); }

engine::DrawStats RunBackend::lastDraw(const engine::Engine& engine) const { return engine.lastDraw(); }

}  // namespace qa
