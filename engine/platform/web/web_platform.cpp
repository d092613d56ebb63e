/*
 * Ties the engine's platform interface to the page's canvas and its fetched files. openCanvas must
 * succeed before a platform is made, as the renderer draws through the context it makes current.
 * The canvas size is cached here and changes when refreshWindowSize reads it again. Files and
 * pictures come from the shared WebFiles, which must outlive the platform.
 */
#include "engine/platform/web/web_platform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/display/png_codec.hpp"
#include "engine/platform/web/web_files.hpp"

// The page's JavaScript below is not C++ to format.
// clang-format off
EM_JS(int, sb_canvas_width, (), { return Module.canvas.width; });
EM_JS(int, sb_canvas_height, (), { return Module.canvas.height; });
// A canvas 1600 pixels wide shown 800 CSS pixels wide gives 2. One not laid out has width 0, and
// the screen's own ratio stands in to avoid dividing by it.
EM_JS(double, sb_canvas_pixels_per_point, (), {
    const box = Module.canvas.getBoundingClientRect();
    return box.width > 0 ? Module.canvas.width / box.width : (window.devicePixelRatio || 1);
});
EM_JS(void, sb_set_canvas_size, (int width, int height), {
    if (window.steelbarrageSetCanvasSize) window.steelbarrageSetCanvasSize(width, height);
});
// clang-format on

namespace engine {

bool WebPlatform::openCanvas() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    // Failures come back as zero or a negative number.
    if (context <= 0) return false;
    return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

WebPlatform::WebPlatform(WebFiles& files) : files_(files) { refreshWindowSize(); }

WebPlatform::CanvasSize WebPlatform::canvasSize() {
    return {sb_canvas_width(), sb_canvas_height(), sb_canvas_pixels_per_point()};
}

// A new pixel ratio is taken over but is not reported as a change: the same 800 x 600 pixels at
// ratio 2 instead of 1 returns false.
bool WebPlatform::refreshWindowSize() {
    const CanvasSize size = canvasSize();
    pixelsPerPoint_ = size.pixelsPerPoint;
    const bool changed = size.width != width_ || size.height != height_;
    width_ = size.width;
    height_ = size.height;
    return changed;
}

void WebPlatform::setWindowSize(int width, int height) {
    sb_set_canvas_size(width, height);
    // Read back from the canvas, so the cached size is what the page really set.
    refreshWindowSize();
}

bool WebPlatform::readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    return files_.read(path, bytes);
}

bool WebPlatform::decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    return decodePng(bytes, image);
}

bool WebPlatform::readImage(const std::string& path, DecodedImage& image) {
    WebFiles::Image decoded;
    if (!files_.readImage(path, decoded)) return Platform::readImage(path, image);
    image.width = decoded.width;
    image.height = decoded.height;
    // Old pixels are cleared so that a reused image carries just the page's handle.
    image.rgba.clear();
    image.image = decoded.id;
    return true;
}

bool WebPlatform::fetchFolder(const std::string& folder,
                              std::function<void(std::uint64_t, std::uint64_t)> progress,
                              std::function<void(const std::string&)> arrived, std::function<void(bool)> ready) {
    // False means the folder is already in and none of the callbacks will run.
    if (files_.hasFolder(folder)) return false;
    files_.fetchFolder(folder, std::move(progress), std::move(arrived), std::move(ready));
    return true;
}

}  // namespace engine
