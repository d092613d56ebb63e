#pragma once

#include <vector>

#include "engine/platform/renderer.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The renderer seam over an SDL_Renderer (a window's, or a software one on an off-screen surface), which it
// owns. Batches go through SDL_RenderGeometry.
class SdlRenderer final : public Renderer {
public:
    // A software renderer draws on `surface` (an off-screen one's) or else on its window's surface.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    // Keeps the source, so that the texture can be released and restored; without pixels it starts released.
    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) override;
    bool takesPixelsOnDemand() const override { return true; }
    // Uploads under a handle the caller chooses: an off-screen copy of another renderer's textures keeps the
    // handles its sprites refer to.
    bool createTextureAt(TextureHandle handle, int width, int height, const std::uint8_t* rgba);
    void destroyTexture(TextureHandle texture) override;
    bool releaseTexture(TextureHandle texture) override;
    bool restoreTexture(TextureHandle texture) override;

    void beginFrame(int width, int height) override;
    void setClip(const std::optional<IntRect>& clip) override;
    void drawTriangles(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void endFrame() override;

    // Keeps a copy of every finished frame for readPixels (a window's back buffer is gone after presenting).
    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int drawCalls() const override { return lastDrawCalls_; }

    // The SDL driver's name ("opengl", "opengles2", "software"...) and whether it waits for vertical sync.
    const char* driverName() const;
    bool vsync() const;
    SDL_Renderer* native() const { return renderer_; }

private:
    void drawQuadsOneByOne(SDL_Texture* texture, std::span<const Vertex> vertices);
    static bool isPixelExact(const Vertex& tl, const Vertex& tr, const Vertex& bl, int tw, int th);
    void rasterise(SDL_Texture* texture, int tw, int th, const Vertex& p0, const Vertex& p1, const Vertex& p2,
                   BlendMode blend);
    SDL_Surface* targetSurface();

    struct Slot {
        SDL_Texture* texture = nullptr;
        BlendMode blend = BlendMode::Blend;
        // Where its pixels come back from when it is released.
        int width = 0;
        int height = 0;
        PixelSource source;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::optional<IntRect> clip_;
    // SDL 2.26's software triangle blitter samples large atlas pages wrongly and can read past them, and its
    // scaled and rotated copies filter otherwise than OpenGL, so the software renderer draws quads itself.
    bool software_ = false;
    std::vector<Slot> textures_;  // index = handle − 1
    int width_ = 0;
    int height_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    bool keepPixels_ = false;
    std::vector<std::uint8_t> pixels_;
    int pixelsWidth_ = 0;
    int pixelsHeight_ = 0;
};

}  // namespace engine
