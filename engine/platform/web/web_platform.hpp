#pragma once

#include <memory>
#include <string>

#include "engine/platform/platform.hpp"
#include "engine/platform/web/web_audio_device.hpp"
#include "engine/platform/web/webgl_renderer.hpp"

namespace engine {

class WebFiles;

// The browser tab: WebGL 2 on the page's canvas, Web Audio, files fetched over HTTP, one thread. The frame
// loop that drives it is runWebMainLoop.
class WebPlatform final : public Platform {
public:
    // Makes the canvas's WebGL 2 context, once for the page; false where the browser has none.
    static bool openCanvas();
    // The canvas's size in device pixels and its device pixels per CSS pixel, as a platform made now would
    // see them.
    struct CanvasSize {
        int width = 0;
        int height = 0;
        double pixelsPerPoint = 1;
    };
    static CanvasSize canvasSize();

    // Over the canvas opened by openCanvas, reading the page's files from `files`.
    explicit WebPlatform(WebFiles& files);

    Renderer& renderer() override { return renderer_; }
    AudioDevice& audio() override { return audio_; }
    WebGlRenderer& glRenderer() { return renderer_; }
    WebAudioDevice& audioDevice() { return audio_; }

    int windowWidth() const override { return width_; }
    int windowHeight() const override { return height_; }
    double pixelsPerPoint() const override { return pixelsPerPoint_; }
    // Re-reads the canvas's size in device pixels after the page changed it; true when it did.
    bool refreshWindowSize();
    // Makes the canvas width x height device pixels (the harness's `window`).
    void setWindowSize(int width, int height);

    bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) override;
    // A fetched picture comes decoded by the browser; other files are decoded here.
    bool readImage(const std::string& path, DecodedImage& image) override;
    // A page has no file system.
    bool savePng(const std::string&, int, int, const std::vector<std::uint8_t>&) override { return false; }
    // There is one thread: the job runs now, and what it posts arrives between frames.
    void runInBackground(std::function<void()> job) override { job(); }
    void copyText(const std::string& text, std::function<void(bool copied)> done) override;
    void pasteText(std::function<void(std::optional<std::string> text)> done) override;
    bool fetchFolder(const std::string& folder, std::function<void(std::uint64_t, std::uint64_t)> progress,
                     std::function<void(const std::string&)> arrived, std::function<void(bool)> ready) override;

private:
    WebFiles& files_;
    WebGlRenderer renderer_;
    WebAudioDevice audio_;
    int width_ = 0;
    int height_ = 0;
    double pixelsPerPoint_ = 1;
};

}  // namespace engine
