#pragma once

#include <string>

#include "engine/display/draw_stats.hpp"
#include "engine/platform/headless/headless_audio_device.hpp"
#include "engine/platform/headless/recording_renderer.hpp"
#include "engine/platform/platform.hpp"
#include "engine/runtime/worker_pool.hpp"

namespace engine {

class Engine;

// No window and no sound: frames are recorded, sounds logged. Tests and the QA harness drive it frame by frame.
// On demand the same tree is drawn into SDL's software renderer on an off-screen surface, for pictures.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(int windowWidth = 1136, int windowHeight = 640);

    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return audio_; }
    RecordingRenderer& recorder() { return renderer_; }
    HeadlessAudioDevice& audioDevice() { return audio_; }
    const HeadlessAudioDevice& audioDevice() const { return audio_; }

    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    // The pretended window's new size; tell the engine with Engine::windowResized.
    void setWindowSize(int width, int height);

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) override;
    bool readImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) override;
    bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) override;
    void runInBackground(std::function<void()> job) override { worker_.post(std::move(job)); }

    // Draws the engine's tree off screen at the window's size (black where nothing is drawn) into RGBA rows.
    bool renderOffscreen(Engine& engine, std::vector<std::uint8_t>& rgba);
    // The same, saved as a PNG file.
    bool screenshot(Engine& engine, const std::string& path);
    // The last off-screen render.
    const DrawStats& lastOffscreenDraw() const { return offscreenDraw_; }

private:
    RecordingRenderer renderer_;
    HeadlessAudioDevice audio_;
    int width_;
    int height_;
    DrawStats offscreenDraw_;
    // Last, so that it stops before the rest goes.
    WorkerPool worker_;
};

}  // namespace engine
