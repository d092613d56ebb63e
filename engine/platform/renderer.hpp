#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/display/texture.hpp"

namespace engine {

// One vertex of a textured triangle, laid out as SDL_Vertex so that batches pass straight through.
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const IntRect&) const = default;
};

enum class BlendMode { Blend, None };

// The thin seam every backend implements: textures, batches of textured triangles, a clip, clear, present,
// pixels back.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Uploads straight-alpha RGBA pixels (row-major, 4 bytes a pixel).
    virtual TextureHandle createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    // Gives the same pixels again on demand (an atlas page from its file); false when it cannot.
    using PixelSource = std::function<bool(std::vector<std::uint8_t>& rgba)>;
    // The same, for pixels that can be had again: a renderer that would keep its own copy of every texture
    // (the headless one, for off-screen pictures) keeps the source instead.
    virtual TextureHandle createTexture(int width, int height, const std::uint8_t* rgba, PixelSource /*source*/) {
        return createTexture(width, height, rgba);
    }
    // Uploads a picture the platform decoded itself (DecodedImage::image) and lets the platform's copy go; the
    // source gives its pixels again. 0 where the backend has no such pictures.
    virtual TextureHandle createTextureFromImage(int /*width*/, int /*height*/, int /*image*/,
                                                 PixelSource /*source*/) {
        return 0;
    }
    virtual void destroyTexture(TextureHandle texture) = 0;
    // Residency: a texture made with a source (or from a platform's picture, which it keeps) may let its pixels
    // go while its handle stays, so that the images on a page need no new handle; they come back from the
    // source when restored, or when it is drawn. False where the renderer cannot (it keeps no pixels of its
    // own, or the texture has nothing to come back from).
    virtual bool releaseTexture(TextureHandle /*texture*/) { return false; }
    // The pixels of a released texture again, decoded on this thread; true when it has them.
    virtual bool restoreTexture(TextureHandle /*texture*/) { return true; }
    // True for a renderer that keeps only the source of a texture's pixels until they are drawn (the headless
    // one): it is given no pixels at creation, so packs need not decode their pages.
    virtual bool takesPixelsLater() const { return false; }
    // True for one that may be given a texture without pixels (none, with a source), which it holds released
    // until it is restored or drawn: a page not needed yet is then not decoded.
    virtual bool takesPixelsOnDemand() const { return takesPixelsLater(); }

    // Starts a frame of the window's size, cleared to black, with no clip.
    virtual void beginFrame(int width, int height) = 0;
    // Clip in window pixels; none for the whole window.
    virtual void setClip(const std::optional<IntRect>& clip) = 0;
    virtual void drawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                               std::span<const int> indices, BlendMode blend) = 0;
    virtual void endFrame() = 0;

    // The last finished frame as RGBA rows (empty when the backend keeps no pixels).
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // Calls of drawTriangles in the last finished frame.
    virtual int drawCalls() const = 0;
};

}  // namespace engine
