#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/renderer.hpp"

namespace engine {

// The draw pass's batches through WebGL 2 on the page's canvas: one vertex and index buffer refilled per
// batch, one program (texture × vertex colour), straight-alpha blending as the desktop's, opaque pieces with
// blending off. The context is the page's and outlives the renderer; when the browser takes it back and
// gives it again, restoreContext makes everything anew.
class WebGlRenderer final : public Renderer {
public:
    WebGlRenderer();
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) override;
    // Uploads one of the page's decoded images (Module.steelbarrageImages) and closes it; a lost context takes
    // the pixels from the source.
    TextureHandle createTextureFromImage(int width, int height, int image, PixelSource source) override;
    void destroyTexture(TextureHandle texture) override;
    // A released page keeps its picture (or its source), and comes back from it.
    bool releaseTexture(TextureHandle texture) override;
    bool restoreTexture(TextureHandle texture) override;
    // After the browser gave a lost context back: the program, the buffers and every texture made again under
    // their old handles, pages from their sources. False when one cannot be had again.
    bool restoreContext();
    void beginFrame(int width, int height) override;
    void setClip(const std::optional<IntRect>& clip) override;
    void drawTriangles(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void endFrame() override;
    // The frame just drawn (read before the browser presents it), top row first.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int drawCalls() const override { return lastDrawCalls_; }

private:
    // Where a texture's pixels come from again: its source, or (small textures made without one) a copy.
    struct Pixels {
        int width = 0;
        int height = 0;
        PixelSource source;
        std::vector<std::uint8_t> copy;
        int image = 0;          // the page's decoded picture, which it keeps
        bool released = false;  // its handle in use, its GL texture let go
    };

    void makeProgram();
    // Ends the run with the compiler's message when the program did not link.
    void checkProgram();
    unsigned upload(int width, int height, const std::uint8_t* rgba);
    unsigned uploadImage(int image);
    // Within the largest texture the context takes (asked once: the answer is kept by the browser too).
    bool fitsTexture(int width, int height);
    TextureHandle keep(unsigned texture, Pixels pixels);

    std::vector<unsigned> textures_;  // GL names; index = handle − 1, 0 = free or released
    std::vector<Pixels> pixels_;      // index = handle − 1
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    int maxTextureSize_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    // Frames since the program was made and not yet checked; -1 once checked.
    int framesUnchecked_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::optional<BlendMode> blend_;
    unsigned boundTexture_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
