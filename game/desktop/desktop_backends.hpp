#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl/sdl_platform.hpp"
#include "qa/command_line.hpp"
#include "qa/run_backend.hpp"

namespace desktop {

// A run in a desktop window: SDL's window, renderer and mixer, the SQLite store. A played window opens where it
// was left last time (`remembered`); a scripted one at the command line's size.
class WindowBackend final : public qa::RunBackend {
public:
    explicit WindowBackend(const qa::Options& options, std::optional<engine::WindowPlacement> remembered = {});

    engine::SdlPlatform& window() { return window_; }
    engine::Platform& platform() override { return window_; }
    std::string assetRoot() const override;
    int artScale() const override;
    std::unique_ptr<engine::Storage> openStore() override;
    std::unique_ptr<engine::Storage> openAsideStore() override;
    std::unique_ptr<engine::Settings> openSettings() override;
    void resize(int width, int height) override;
    bool shot(engine::Engine& engine, const std::string& file) override;

private:
    const qa::Options options_;
    engine::SdlPlatform window_;
};

// The settings file beside the saved game at `storePath`; none for a store that lasts the run.
std::optional<std::string> settingsPathBeside(const std::string& storePath);

// The runs a command line asks for: headless or in a window, over its store and at its window size.
qa::RunBackendFactory backendsFor(const qa::Options& options);

}  // namespace desktop
