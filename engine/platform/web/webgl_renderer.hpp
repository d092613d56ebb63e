#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/renderer.hpp"

namespace engine {

// The draw pass's batches through WebGL 2 on the page's canvas: one vertex and index buffer refilled per
// batch, one program (texture × vertex colour), straight-alpha blending as the desktop's, opaque pieces with
// blending off. The context is the page's and outlives the renderer.
class WebGlRenderer final : public Renderer {
public:
    WebGlRenderer();
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    // Uploads one of the page's decoded images (Module.steelbarrageImages) and closes it.
    TextureHandle createTextureFromImage(int width, int height, int image) override;
    void destroyTexture(TextureHandle texture) override;
    void beginFrame(int width, int height) override;
    void setClip(const std::optional<IntRect>& clip) override;
    void drawTriangles(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void endFrame() override;
    // The frame just drawn (read before the browser presents it), top row first.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int drawCalls() const override { return lastDrawCalls_; }

private:
    unsigned bindNewTexture();
    TextureHandle keepTexture(unsigned texture, bool checkErrors);

    std::vector<unsigned> textures_;  // GL names; index = handle − 1, 0 = free
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int viewportSizeLocation_ = -1;
    int maxTextureSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::optional<BlendMode> blend_;
    unsigned boundTexture_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
