#pragma once

#include <optional>
#include <vector>

#include "engine/core/entity.hpp"
#include "engine/display/draw_context.hpp"
#include "engine/display/draw_stats.hpp"
#include "engine/platform/renderer.hpp"

namespace engine {

// Draws a scene tree into a renderer: depth first in update order, later children on top, invisible subtrees
// skipped, alpha multiplied down and scissors intersected. Consecutive quads of one texture page and renderer
// clip go to the renderer in one call, blending off when all of them are opaque; scissors cut unrotated quads
// themselves. What cannot show is not drawn: an opaque black fill on the freshly cleared frame. Sprites set
// `drawOnTop` wait for the end of their OnTopGroup, and go page by page where they do not overlap. A steady
// frame allocates nothing.
class DrawPass final : public DrawContext {
public:
    explicit DrawPass(Renderer& renderer);
    ~DrawPass() override;
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;

    // One whole frame: begun at the window's size (cleared to black), the tree from `root`, ended.
    void render(const Entity& root, int windowWidth, int windowHeight);
    // The last frame rendered.
    const DrawStats& lastFrame() const { return last_; }

    void drawImage(const Texture& texture, const Rect& source, const Rect& dest, const Affine& world, double alpha,
                   std::uint32_t tint = 0xFFFFFF) override;
    void drawFill(std::uint32_t color, const Rect& dest, const Affine& world, double alpha) override;

private:
    void visit(const Entity& entity, const Affine& parentWorld, double parentAlpha);
    // Draws the subtrees set aside since `mark`, and those they set aside in turn.
    void drawOnTop(std::size_t mark);
    struct Quad {
        TextureHandle texture;
        BlendMode blend;
        std::optional<IntRect> clip;
        Vertex corners[4];
    };
    void submit(const Quad& quad);
    void submitHeld();
    void addQuad(TextureHandle texture, BlendMode blend, Rect dest, const Affine& world, float u0, float v0,
                 float u1, float v1, std::uint32_t rgb, double alpha);
    // Cuts an unrotated quad to the clip; false when nothing of it is left.
    bool cutToClip(Rect& dest, const Affine& world, float& u0, float& v0, float& u1, float& v1) const;
    void flush();

    Renderer& renderer_;
    // Fills are drawn from one white pixel, so that they batch like images.
    TextureHandle white_ = 0;
    std::optional<IntRect> clip_;
    std::optional<IntRect> rendererClip_;
    TextureHandle batchTexture_ = 0;
    BlendMode batchBlend_ = BlendMode::Blend;
    std::optional<IntRect> batchClip_;
    struct SetAside {
        const Entity* entity;
        Affine parentWorld;
        double parentAlpha;
        std::optional<IntRect> clip;
    };
    std::vector<SetAside> onTop_;
    const Entity* drawingOnTop_ = nullptr;
    // Quads of subtrees drawn on top, held until all are in so that they can go page by page.
    int onTopDepth_ = 0;
    std::vector<Quad> held_;
    std::vector<char> heldSent_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    DrawStats current_;
    DrawStats last_;
};

}  // namespace engine
