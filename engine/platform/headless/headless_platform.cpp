/*
 * Stands in for a windowed platform: files and images go through the SDL helpers, and the window
 * is just a stored width and height. For a picture, renderOffscreen builds a temporary software
 * renderer, copies the recorded textures into it, draws the engine's tree and reads the pixels
 * back; screenshot saves that result as a PNG.
 */
#include "engine/platform/headless/headless_platform.hpp"

#include <SDL.h>

#include <memory>

#include "engine/display/draw_pass.hpp"
#include "engine/platform/sdl/sdl_file.hpp"
#include "engine/platform/sdl/sdl_image_codec.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/runtime/engine.hpp"

namespace engine {

HeadlessPlatform::HeadlessPlatform(int windowWidth, int windowHeight)
    : width_(windowWidth), height_(windowHeight) {}

void HeadlessPlatform::setWindowSize(int width, int height) {
    // Only stored here; the next off-screen render creates its surface at this size.
    width_ = width;
    height_ = height;
}

bool HeadlessPlatform::readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    return sdlReadFile(path, bytes);
}

bool HeadlessPlatform::decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    return sdlDecodeImage(bytes, image);
}

bool HeadlessPlatform::readImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    return sdlImageSize(bytes, width, height);
}

bool HeadlessPlatform::savePng(const std::string& path, int width, int height,
                               const std::vector<std::uint8_t>& rgba) {
    return sdlSavePng(path, width, height, rgba);
}

bool HeadlessPlatform::renderOffscreen(Engine& engine, std::vector<std::uint8_t>& rgba) {
    if (width_ <= 0 || height_ <= 0) return false;
    // Declared before the renderer that draws into it, so it is destroyed after it.
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!surface) return false;
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
    if (!software) return false;
    SdlRenderer target(software, surface.get());
    target.setKeepPixels(true);
    bool uploaded = true;
    std::vector<std::uint8_t> pixels;
    // Textures keep their recorded handles, because the tree being drawn refers to them by those
    // numbers. After the first failure the && skips the remaining uploads.
    renderer_.forEachTexture([&](TextureHandle handle, const RecordingRenderer::TextureData& t) {
        uploaded =
            uploaded && t.pixels(pixels) && target.createTextureAt(handle, t.width, t.height, pixels.data());
    });
    if (!uploaded) return false;
    {
        DrawPass pass(target);
        pass.render(engine.root(), width_, height_);
        // Copied out while the pass still exists; a render that fails earlier keeps the previous
        // statistics.
        offscreenDraw_ = pass.lastFrame();
    }
    int w = 0, h = 0;
    return target.readPixels(rgba, w, h);
}

bool HeadlessPlatform::screenshot(Engine& engine, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    // A failed render stops at the &&, so no file is written.
    return renderOffscreen(engine, rgba) && savePng(path, width_, height_, rgba);
}

}  // namespace engine
