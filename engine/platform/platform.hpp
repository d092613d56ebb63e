#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/audio_device.hpp"
#include "engine/platform/renderer.hpp"

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha
    // Instead of pixels, a picture the platform decoded and keeps itself (a browser's image, decoded off the
    // main thread), handed to Renderer::createTextureFromImage; 0 for none.
    int image = 0;
};

// What a backend (SDL window, headless, later a browser) gives the engine. The frame loop belongs to the
// backend: it calls Engine::frame(dt) once a frame and feeds it events; nothing in the engine blocks.
class Platform {
public:
    virtual ~Platform() = default;

    virtual Renderer& renderer() = 0;
    virtual AudioDevice& audio() = 0;

    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    // Window pixels per point of the system's own unit of size (a CSS pixel in a browser): 3 on a phone whose
    // screen has three pixels to a point.
    virtual double pixelsPerPoint() const { return 1; }

    // Reads a whole file; false when it cannot.
    virtual bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes) = 0;
    // Decodes PNG bytes; false when they do not decode. Safe on a worker thread.
    virtual bool decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) = 0;
    // Reads and decodes a picture file: its pixels, or a picture the platform holds already decoded.
    virtual bool readImage(const std::string& path, DecodedImage& image) {
        std::vector<std::uint8_t> bytes;
        return readFile(path, bytes) && decodeImage(bytes, image);
    }
    // The size a picture's bytes declare, without decoding its pixels; false when they are no picture.
    virtual bool readImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
        DecodedImage image;
        if (!decodeImage(bytes, image)) return false;
        width = image.width;
        height = image.height;
        return true;
    }
    // Saves RGBA pixels as a PNG file.
    virtual bool savePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba) = 0;
    // Runs a job away from the main thread: threads on the desktop, where jobs may run side by side; at once
    // where there is only one thread. Called from the main thread and from inside running jobs (the asset
    // loader queues its next reads from a worker), so it must take jobs from any thread at any time.
    virtual void runInBackground(std::function<void()> job) = 0;

    // The system clipboard's text. `done` runs on the main thread, at once or between frames (a browser may
    // ask the player first, and shows the text to copy by hand where it refuses). Without a system clipboard
    // (headless) it is one of the run's own.
    virtual void copyText(const std::string& text, std::function<void(bool copied)> done) {
        clipboard_ = text;
        done(true);
    }
    // None when the clipboard holds no text or may not be read.
    virtual void pasteText(std::function<void(std::optional<std::string> text)> done) { done(clipboard_); }

    // Brings the files of `folder` within reach of readFile where they are not at hand (a browser fetches them
    // over HTTP): `progress` hears the bytes received so far, `arrived` each file (named within the folder) as
    // soon as it can be read, then `ready` says whether all arrived; all run on the main thread between frames.
    // False, calling none, when the files are at hand already.
    virtual bool fetchFolder(const std::string& folder,
                             std::function<void(std::uint64_t received, std::uint64_t total)> progress,
                             std::function<void(const std::string& file)> arrived,
                             std::function<void(bool ok)> ready) {
        (void)folder;
        (void)progress;
        (void)arrived;
        (void)ready;
        return false;
    }

private:
    std::optional<std::string> clipboard_;
};

}  // namespace engine
