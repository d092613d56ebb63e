#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "qa/run_backend.hpp"

class Main;

namespace engine {
class Engine;
}  // namespace engine

namespace qa {

// One run of the game on a backend and engine of its own, from the first step of start-up. Destroying it
// ends the run as the platform ends it: the game is taken down and nothing is written.
class GameRun {
public:
    // The engine's draws are seeded with `seed` before anything of the game is made; `deterministicLoads` makes
    // its packs load frame by frame in a fixed order, as scripted runs and recordings need.
    GameRun(const RunBackendFactory& makeBackend, std::uint64_t seed, bool deterministicLoads);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::Engine& engine() { return *engine_; }
    RunBackend& backend() { return *backend_; }
    Main& main() { return *main_; }
    // The window (or the pretended one) becomes width x height and the resize signal fires.
    void resize(int width, int height);
    // The current frame, bars included, at the window's size.
    bool screenshot(const std::string& path);
    // Every sound started since the previous call: [{"path", "volume", "loop"}]. A window keeps no record.
    nlohmann::ordered_json takeSoundStarts();
    // The last frame drawn: in a window the last one shown, headless the last `shot`.
    engine::DrawStats lastDraw() const { return backend_->lastDraw(*engine_); }
    std::optional<RunBackend::Mix> mixedSound() const { return backend_->mixedSound(); }
    int takeMostCopies() { return backend_->takeMostCopies(); }

private:
    std::unique_ptr<RunBackend> backend_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Main> main_;
};

}  // namespace qa
