#include "desktop/desktop_backends.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "desktop/asset_root.hpp"
#include "engine/platform/headless/headless_platform.hpp"
#include "engine/platform/pref_path.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/open_storage.hpp"
#include "engine/storage/settings_file.hpp"
#include "engine/storage/writer_thread_storage.hpp"

namespace desktop {
namespace {

std::string storePathOf(const qa::Options& options) { return options.store.value_or(engine::defaultStorePath()); }

std::unique_ptr<engine::Storage> openFileStore(const std::string& path) {
    std::unique_ptr<engine::Storage> store = engine::openStorage(path);
    if (path == ":memory:") return store;
    // A save's syncs take tens of milliseconds: they are made on a thread of their own, never in a frame.
    return std::make_unique<engine::WriterThreadStorage>(std::move(store));
}

std::unique_ptr<engine::Storage> openStoreOf(const qa::Options& options) {
    return openFileStore(storePathOf(options));
}

// "save.db" keeps the game a loaded code replaced in "save-before-load.db" beside it.
std::unique_ptr<engine::Storage> openAsideStoreOf(const qa::Options& options) {
    const std::string path = storePathOf(options);
    if (path == ":memory:") return openFileStore(path);
    std::filesystem::path aside(path);
    aside.replace_filename(aside.stem().string() + "-before-load" + aside.extension().string());
    return openFileStore(aside.string());
}

// Scripted runs keep them too: the sound switch is the player's, like the saved game beside it.
std::unique_ptr<engine::Settings> openSettingsOf(const qa::Options& options) {
    const std::optional<std::string> path = settingsPathBeside(storePathOf(options));
    if (!path) return std::make_unique<engine::MemorySettings>();
    return engine::openFileSettings(*path);
}

// An empty `remembered` is passed on as it is; the size from the command line is filled in either
// way.
engine::SdlPlatform::Options windowOptions(const qa::Options& options,
                                           std::optional<engine::WindowPlacement> remembered) {
    engine::SdlPlatform::Options window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    window.remembered = remembered;
    return window;
}

// No window and no sound device: frames recorded, sounds logged, pictures rendered off screen on demand;
// with --mix, the sound mixed into memory as well.
class HeadlessBackend final : public qa::RunBackend {
public:
    explicit HeadlessBackend(const qa::Options& options)
        : options_(options), platform_(options.windowWidth, options.windowHeight) {
        // Started in the constructor, before a run can use the platform, so the mix covers the run
        // from its beginning.
        if (options.mix) platform_.audioDevice().startMixing();
    }

    engine::Platform& platform() override { return platform_; }
    bool drawsFrames() const override { return false; }
    std::string assetRoot() const override { return findAssetRoot(); }
    int artScale() const override { return options_.art; }
    std::unique_ptr<engine::Storage> openStore() override { return openStoreOf(options_); }
    std::unique_ptr<engine::Storage> openAsideStore() override { return openAsideStoreOf(options_); }
    std::unique_ptr<engine::Settings> openSettings() override { return openSettingsOf(options_); }
    void resize(int width, int height) override { platform_.setWindowSize(width, height); }
    bool shot(engine::Engine& engine, const std::string& file) override {
        return platform_.screenshot(engine, file);
    }
    engine::DrawStats lastDraw(const engine::Engine&) const override { return platform_.lastOffscreenDraw(); }

    // The ordered JSON type keeps path, volume and loop in the order written here. With no new
    // starts the result is an empty array, not null.
    nlohmann::ordered_json takeSoundStarts() override {
        nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
        for (const auto& start : platform_.audioDevice().newStarts())
            sounds.push_back({{"path", start.path}, {"volume", start.volume}, {"loop", start.loop}});
        return sounds;
    }

    std::optional<Mix> mixedSound() const override {
        const engine::HeadlessAudioDevice& audio = platform_.audioDevice();
        if (!audio.mixing()) return std::nullopt;
        return Mix{audio.mixed(), audio.mixRate()};
    }
    int takeMostCopies() override { return platform_.audioDevice().takeMostCopies(); }

private:
    const qa::Options options_;
    engine::HeadlessPlatform platform_;
};

}  // namespace

WindowBackend::WindowBackend(const qa::Options& options, std::optional<engine::WindowPlacement> remembered)
    : options_(options), window_(windowOptions(options, remembered)) {}

std::string WindowBackend::assetRoot() const { return findAssetRoot(); }

int WindowBackend::artScale() const { return options_.art; }

std::unique_ptr<engine::Storage> WindowBackend::openStore() { return openStoreOf(options_); }

std::unique_ptr<engine::Storage> WindowBackend::openAsideStore() { return openAsideStoreOf(options_); }

std::unique_ptr<engine::Settings> WindowBackend::openSettings() { return openSettingsOf(options_); }

std::optional<std::string> settingsPathBeside(const std::string& storePath) {
    if (storePath == ":memory:") return std::nullopt;
    return std::filesystem::path(storePath).replace_filename("settings.json").string();
}

void WindowBackend::resize(int width, int height) {
    // A scripted window takes no events from the desktop, so the new size is read back here; the window
    // manager may have settled on another.
    window_.setWindowSize(width, height);
    window_.refreshWindowSize();
}

bool WindowBackend::shot(engine::Engine& engine, const std::string& file) {
    // A window's frame is gone once presented: draw it again, keeping a copy this once.
    window_.sdlRenderer().setKeepPixels(true);
    engine.draw();
    window_.sdlRenderer().setKeepPixels(false);
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The picture is saved after a successful read of the pixels; a failure of either step gives
    // false.
    return window_.renderer().readPixels(rgba, width, height) && window_.savePng(file, width, height, rgba);
}

qa::RunBackendFactory backendsFor(const qa::Options& options) {
    // The options are captured by copy, since the factory may be called after the caller's object
    // is gone. Each call builds a new backend.
    return [options]() -> std::unique_ptr<qa::RunBackend> {
        if (options.headless) return std::make_unique<HeadlessBackend>(options);
        return std::make_unique<WindowBackend>(options);
    };
}

}  // namespace desktop
