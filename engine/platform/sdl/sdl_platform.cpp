#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <stdexcept>

#include "engine/platform/sdl/sdl_audio_device.hpp"
#include "engine/platform/sdl/sdl_file.hpp"
#include "engine/platform/sdl/sdl_image_codec.hpp"

namespace engine {
namespace {

int driverIndex(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// OpenGL first: Mesa gives one even without a GPU, and it draws many times faster than SDL's software
// renderer. The software renderer is the last resort.
SDL_Renderer* createRenderer(SDL_Window* window, bool vsync) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    for (const char* name : {"opengl", "opengles2"}) {
        const int index = driverIndex(name);
        if (index < 0) continue;
        if (SDL_Renderer* r = SDL_CreateRenderer(window, index, accelerated)) return r;
    }
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, accelerated)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlPlatform::SdlPlatform() : SdlPlatform(Options{}) {}

SdlPlatform::SdlPlatform(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // A mouse click must not come back as a made-up touch as well (the default on some systems).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    SDL_Renderer* native = createRenderer(window_, options.vsync);
    if (!native) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    renderer_ = std::make_unique<SdlRenderer>(native);
    audio_ = std::make_unique<SdlAudioDevice>();
    refreshWindowSize();
}

SdlPlatform::~SdlPlatform() {
    // A job in hand may be decoding through the audio device.
    worker_.stop();
    audio_.reset();
    renderer_.reset();
    SDL_DestroyWindow(window_);
    // SDL's video stays initialised until the process ends: quitting it unloads the OpenGL driver, whose own
    // leftovers would then be reported as nameless leaks by the sanitizers.
}

AudioDevice& SdlPlatform::audio() { return *audio_; }

void SdlPlatform::setWindowSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

bool SdlPlatform::refreshWindowSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_->native(), &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
    const bool changed = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    return changed;
}

double SdlPlatform::pixelsPerPointX() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<double>(width_) / w : 1.0;
}

double SdlPlatform::pixelsPerPointY() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h > 0 ? static_cast<double>(height_) / h : 1.0;
}

bool SdlPlatform::readFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    return sdlReadFile(path, bytes);
}

bool SdlPlatform::decodeImage(const std::vector<std::uint8_t>& bytes, DecodedImage& image) {
    return sdlDecodeImage(bytes, image);
}

bool SdlPlatform::savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    return sdlSavePng(path, width, height, rgba);
}

}  // namespace engine
