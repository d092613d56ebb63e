#pragma once

#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/runtime/worker_thread.hpp"

struct SDL_Window;

namespace engine {

class SdlAudioDevice;

// The desktop: a resizable window with an accelerated renderer where one exists, SDL_mixer sound, SDL_image
// pictures and a worker thread. The frame loop that drives it is runMainLoop.
class SdlPlatform final : public Platform {
public:
    struct Options {
        int width = 1136;
        int height = 640;
        std::string title = "Steel Barrage";
        bool vsync = true;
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

    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    // Asks for a new window size; the event pump reports the change once the window has it.
    void setWindowSize(int width, int height);
    // Re-reads the drawable size after the window changed; true when it did.
    bool refreshWindowSize();
    // Window coordinates (mouse events) to drawable pixels; they differ on high-density screens.
    double pixelsPerPointX() const;
    double pixelsPerPointY() const;

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) override;
    bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) override;
    void runInBackground(std::function<void()> job) override { worker_.post(std::move(job)); }

    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    int width_ = 0;
    int height_ = 0;
    WorkerThread worker_;
};

}  // namespace engine
