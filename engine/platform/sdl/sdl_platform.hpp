#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/platform/sdl/window_placement.hpp"
#include "engine/runtime/worker_pool.hpp"

struct SDL_Window;

namespace engine {

class SdlAudioDevice;

// Whether an OpenGL driver's renderer string names one that rasterises on the processor (Mesa's llvmpipe,
// softpipe and swrast): SDL's own software renderer then draws the same picture for a fraction of the work.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The desktop: a resizable window drawn through OpenGL on a GPU and through SDL's software renderer where
// OpenGL would draw on the processor anyway, SDL's audio device fed by the engine's mixer, and a worker
// thread. The frame loop that drives it is runMainLoop.
class SdlPlatform final : public Platform {
public:
    struct Options {
        int width = 1136;
        int height = 640;
        std::string title = "Steel Barrage";
        bool vsync = true;
        // OpenGL even where its driver draws in software (the cross-renderer tests compare the two).
        bool forceOpenGl = false;
        // Desktop fullscreen: the screen's own resolution, the stage letterboxed into it.
        bool fullscreen = false;
        // Where the window was left last time: it opens there again, with that size, fitted to the screens
        // there are now (fitToScreens). Without one it opens centred at width x height.
        std::optional<WindowPlacement> remembered;
    };

    // Throws std::runtime_error with SDL's reason when no window or renderer can be made (no display).
    SdlPlatform();
    explicit SdlPlatform(const Options& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Renderer& renderer() override { return *renderer_; }
    AudioDevice& audio() override;
    SdlRenderer& sdlRenderer() { return *renderer_; }

    void copyText(const std::string& text, std::function<void(bool copied)> done) override;
    void pasteText(std::function<void(std::optional<std::string> text)> done) override;
    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    // Asks for a new window size; the event pump reports the change once the window has it.
    void setWindowSize(int width, int height);
    // Re-reads the drawable size after the window changed; true when it did.
    bool refreshWindowSize();
    // A window manager puts a new window's frame, not its client area, where the window was asked to open;
    // once the frame is known (the event pump asks after each round of events, for the window's first
    // seconds) the remembered window is placed again, so that it does not creep by a title bar at each start.
    void settlePosition();
    bool fullscreen() const;
    // Into desktop fullscreen or back to the window as it was (F11, Alt+Enter); the event pump reports the
    // new size.
    void setFullscreen(bool fullscreen);
    // What to remember of the window now; of a fullscreen one, the window it goes back to.
    WindowPlacement placement() const;
    // Window coordinates (mouse events) to drawable pixels; they differ on high-density screens.
    double pixelsPerPointX() const;
    double pixelsPerPointY() const;

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) override;
    bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) override;
    void runInBackground(std::function<void()> job) override { worker_.post(std::move(job)); }

    SDL_Window* window() const { return window_; }

private:
    // The usable areas of the screens there are now, the main one first.
    static std::vector<ScreenArea> screens();
    WindowPlacement currentPlacement() const;

    SDL_Window* window_ = nullptr;
    // The window a fullscreen one goes back to.
    WindowPlacement windowed_;
    std::optional<WindowPlacement> pendingPosition_;
    std::uint64_t openedAt_ = 0;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    int width_ = 0;
    int height_ = 0;
    WorkerPool worker_;
};

}  // namespace engine
