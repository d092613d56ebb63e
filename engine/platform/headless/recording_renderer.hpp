#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/renderer.hpp"

namespace engine {

// Draws nothing: keeps the ordered draw list of the last finished frame, its vertices, and every texture's
// pixels or where to get them again (so that an off-screen render can upload the same textures under the same
// handles).
class RecordingRenderer final : public Renderer {
public:
    struct Draw {
        TextureHandle texture;
        int vertexCount;
        int indexCount;
        std::optional<IntRect> clip;
        BlendMode blend;
        std::size_t firstVertex;
    };
    // A texture's pixels are kept, unless they can be had again from their source.
    struct TextureData {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        PixelSource source;
        // The pixels, from memory or from the source; false when the source fails.
        bool pixels(std::vector<std::uint8_t>& out) const;
    };

    RecordingRenderer();

    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) override;
    TextureHandle createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) override;
    void destroyTexture(TextureHandle texture) override;
    bool takesPixelsLater() const override { return true; }
    void beginFrame(int width, int height) override;
    void setClip(const std::optional<IntRect>& clip) override { clip_ = clip; }
    void drawTriangles(TextureHandle texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void endFrame() override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int drawCalls() const override { return static_cast<int>(last_.size()); }

    // The last finished frame.
    const std::vector<Draw>& draws() const { return last_; }
    std::span<const Vertex> vertices(const Draw& draw) const {
        return std::span<const Vertex>(lastVertices_).subspan(draw.firstVertex, draw.vertexCount);
    }
    int frameWidth() const { return lastWidth_; }
    int frameHeight() const { return lastHeight_; }

    // A live texture, or null.
    const TextureData* texture(TextureHandle handle) const;
    template <class F>
    void forEachTexture(F&& f) const {
        for (std::size_t i = 0; i < textures_.size(); ++i)
            if (textures_[i].width > 0) f(static_cast<TextureHandle>(i + 1), textures_[i]);
    }

private:
    std::vector<TextureData> textures_;  // index = handle − 1
    std::optional<IntRect> clip_;
    std::vector<Draw> current_, last_;
    std::vector<Vertex> currentVertices_, lastVertices_;
    int width_ = 0, height_ = 0, lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace engine
