/*
 * Ties a backend, an engine and the game into one run, building each on the one before it and
 * passing outside requests on to them.
 */
#include "qa/game_run.hpp"

#include <nlohmann/json.hpp>

#include "engine/runtime/engine.hpp"
#include "shell/main_app.hpp"

namespace qa {

GameRun::GameRun(const RunBackendFactory& makeBackend, std::uint64_t seed, bool deterministicLoads)
    : backend_(makeBackend()) {
    engine_ = std::make_unique<engine::Engine>(backend_->platform());
    engine_->random().reseed(seed);
    engine_->setDeterministicLoads(deterministicLoads);
    engine_->setDrawsFrames(backend_->drawsFrames());
    main_ = std::make_unique<Main>(*engine_, backend_->openStore(), backend_->assetRoot(), backend_->artScale());
    main_->settings = backend_->openSettings();
    // Captures the bare backend pointer, which stays valid because the game is destroyed before
    // the backend.
    main_->openAsideStore = [backend = backend_.get()] { return backend->openAsideStore(); };
}

GameRun::~GameRun() {
    // The game holds a reference to the engine, so it must go first.
    main_.reset();
    engine_.reset();
}

void GameRun::resize(int width, int height) {
    backend_->resize(width, height);
    // Passes on the size read back from the engine, not the one requested.
    engine_->windowResized(engine_->windowWidth(), engine_->windowHeight());
}

bool GameRun::screenshot(const std::string& path) { return backend_->shot(*engine_, path); }

nlohmann::ordered_json GameRun::takeSoundStarts() { return backend_->takeSoundStarts(); }

}  // namespace qa
