#include "engine/platform/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stdexcept>
#include <system_error>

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

// The current OpenGL context's renderer string; empty when there is none.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    // Straight to the window through the display server: SDL would otherwise present the software surface
    // through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Whether the system has a graphics device OpenGL could draw on. Without one Mesa can only draw in software,
// and merely asking its driver which it is maps some 80 MB that stay for the run. Elsewhere than Linux the
// driver is asked.
bool mayHaveGpu() {
#if defined(__linux__)
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    for (const auto& device : std::filesystem::directory_iterator("/dev/dri", error)) {
        (void)device;
        return true;
    }
    return false;
#else
    return true;
#endif
}

// OpenGL first, for a GPU. Where the driver rasterises on the processor, SDL's software renderer is several
// times cheaper (a frame cleared and filled once, blending only what is not opaque), and it is the last resort
// where there is no OpenGL at all.
SDL_Renderer* createRenderer(SDL_Window* window, bool vsync, bool forceOpenGl) {
    if (!forceOpenGl && !mayHaveGpu()) return createSoftwareRenderer(window);
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* chosen = nullptr;
    for (const char* name : {"opengl", "opengles2"}) {
        const int index = driverIndex(name);
        if (index < 0) continue;
        if ((chosen = SDL_CreateRenderer(window, index, accelerated))) break;
    }
    if (!chosen) chosen = SDL_CreateRenderer(window, -1, accelerated);
    if (chosen && !forceOpenGl && isSoftwareRasteriser(glRendererName())) {
        SDL_DestroyRenderer(chosen);
        chosen = nullptr;
    }
    return chosen ? chosen : createSoftwareRenderer(window);
}

// How long a new window waits for its window manager's frame.
constexpr Uint64 kFrameWait = 3000;

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
    for (const std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

SdlPlatform::SdlPlatform() : SdlPlatform(Options{}) {}

SdlPlatform::SdlPlatform(const Options& options) {
#if defined(__GLIBC__)
    // Pages are decoded into buffers of megabytes on the workers and freed once uploaded: mapped of their own,
    // they go back to the system at once instead of staying in the workers' heaps beside the textures. The
    // heap is then kept as it grows, not handed back and taken again frame after frame.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // A mouse click must not come back as a made-up touch as well (the default on some systems).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.width, height = options.height;
    bool fullscreen = options.fullscreen;
    if (options.remembered) {
        const WindowPlacement placed = fitToScreens(*options.remembered, screens());
        x = placed.x;
        y = placed.y;
        width = placed.width;
        height = placed.height;
        fullscreen = fullscreen || placed.fullscreen;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height,
                               SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    if (options.remembered && !fullscreen) pendingPosition_ = WindowPlacement{x, y, width, height, false};
    openedAt_ = SDL_GetTicks64();
    SDL_Renderer* native = createRenderer(window_, options.vsync, options.forceOpenGl);
    if (!native) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    // A window opened fullscreen goes back to the window it was asked for, where SDL centres it by default.
    windowed_ = fullscreen ? WindowPlacement{x, y, width, height, false} : currentPlacement();
    if (fullscreen && x == static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
        const std::vector<ScreenArea> areas = screens();
        if (!areas.empty()) {
            windowed_.x = areas.front().x + (areas.front().width - width) / 2;
            windowed_.y = areas.front().y + (areas.front().height - height) / 2;
        }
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

void SdlPlatform::settlePosition() {
    if (!pendingPosition_) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    // Without a window manager, or with one that draws no frame, there is nothing to wait for.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        SDL_GetTicks64() - openedAt_ > kFrameWait) {
        pendingPosition_.reset();
        return;
    }
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return;  // the frame is not known yet
    SDL_SetWindowPosition(window_, pendingPosition_->x, pendingPosition_->y);
    pendingPosition_.reset();
}

bool SdlPlatform::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlPlatform::setFullscreen(bool fullscreen) {
    if (fullscreen == this->fullscreen()) return;
    if (fullscreen) windowed_ = currentPlacement();
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

WindowPlacement SdlPlatform::placement() const {
    if (!fullscreen()) return currentPlacement();
    WindowPlacement placement = windowed_;
    placement.fullscreen = true;
    return placement;
}

WindowPlacement SdlPlatform::currentPlacement() const {
    WindowPlacement placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.width, &placement.height);
    return placement;
}

std::vector<ScreenArea> SdlPlatform::screens() {
    std::vector<ScreenArea> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0) areas.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
    }
    return areas;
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

void SdlPlatform::copyText(const std::string& text, std::function<void(bool copied)> done) {
    done(SDL_SetClipboardText(text.c_str()) == 0);
}

void SdlPlatform::pasteText(std::function<void(std::optional<std::string> text)> done) {
    if (!SDL_HasClipboardText()) return done(std::nullopt);
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return done(std::nullopt);
    std::string copied(text);
    SDL_free(text);
    done(std::move(copied));
}

}  // namespace engine
