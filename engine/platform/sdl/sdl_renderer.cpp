#include "engine/platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <cmath>
#include <cstddef>

namespace engine {

// Batches pass to SDL without a copy, so our vertex must be laid out exactly as SDL's.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (const Slot& s : textures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    SDL_DestroyRenderer(renderer_);
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    const auto handle = static_cast<TextureHandle>(textures_.size() + 1);
    return createTextureAt(handle, width, height, rgba) ? handle : 0;
}

bool SdlRenderer::createTextureAt(TextureHandle handle, int width, int height, const std::uint8_t* rgba) {
    if (handle == 0 || width <= 0 || height <= 0) return false;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return false;
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (textures_.size() < handle) textures_.resize(handle);
    Slot& slot = textures_[handle - 1];
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {texture, BlendMode::Blend, width, height, {}};
    return true;
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) {
    if (!rgba) {
        if (width <= 0 || height <= 0 || !source) return 0;
        textures_.push_back({nullptr, BlendMode::Blend, width, height, std::move(source)});
        return static_cast<TextureHandle>(textures_.size());
    }
    const TextureHandle handle = createTexture(width, height, rgba);
    if (handle != 0) textures_[handle - 1].source = std::move(source);
    return handle;
}

bool SdlRenderer::releaseTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return false;
    Slot& slot = textures_[texture - 1];
    if (!slot.source) return false;
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
    slot.blend = BlendMode::Blend;
    return true;
}

bool SdlRenderer::restoreTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return false;
    Slot& slot = textures_[texture - 1];
    if (slot.texture) return true;
    std::vector<std::uint8_t> rgba;
    if (!slot.source || !slot.source(rgba) ||
        rgba.size() != static_cast<std::size_t>(slot.width) * static_cast<std::size_t>(slot.height) * 4)
        return false;
    PixelSource source = std::move(slot.source);
    if (!createTextureAt(texture, slot.width, slot.height, rgba.data())) return false;
    textures_[texture - 1].source = std::move(source);
    return true;
}

void SdlRenderer::destroyTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return;
    Slot& slot = textures_[texture - 1];
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {};
}

void SdlRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::setClip(const std::optional<IntRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::drawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode blend) {
    if (texture == 0 || texture > textures_.size()) return;
    // A page let go while something still draws it comes back at once rather than leave a hole.
    if (!textures_[texture - 1].texture && !restoreTexture(texture)) return;
    Slot& slot = textures_[texture - 1];
    if (slot.blend != blend) {
        SDL_SetTextureBlendMode(slot.texture, blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        slot.blend = blend;
    }
    if (software_) {
        drawQuadsOneByOne(slot.texture, vertices);
    } else {
        SDL_RenderGeometry(renderer_, slot.texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
    }
    ++drawCalls_;
}

namespace {
SDL_BlendMode blendOf(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    return mode;
}

// The first column and row past an edge as OpenGL fills them: the pixels whose centres a triangle covers, a
// centre exactly on an edge going to the left and (its framebuffer counting rows upwards) the bottom one.
// Boxes built from them meet their neighbours without a seam or an overlap, as there.
int pixelColumn(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }
int pixelRow(float edge) { return static_cast<int>(std::floor(edge + 0.5f)); }
}  // namespace

// The draw pass sends quads as top-left, top-right, bottom-left, bottom-right; each becomes a copy of its
// texture region. An upright quad is copied into the pixels OpenGL would fill, flipped where the transform
// mirrors it; a rotated one is placed and rotated about its corner, and a skewed one approximated.
void SdlRenderer::drawQuadsOneByOne(SDL_Texture* texture, std::span<const Vertex> vertices) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const Vertex& tl = vertices[q];
        const Vertex& tr = vertices[q + 1];
        const Vertex& bl = vertices[q + 2];
        const float e1x = tr.x - tl.x, e1y = tr.y - tl.y;
        const float e2x = bl.x - tl.x, e2y = bl.y - tl.y;
        const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
        if (w <= 0 || h <= 0) continue;
        const float su = std::min(tl.u, tr.u) * tw, sv = std::min(tl.v, bl.v) * th;
        const float sw = std::abs(tr.u - tl.u) * tw, sh = std::abs(bl.v - tl.v) * th;
        // A fill samples one white texel.
        const SDL_Rect src{static_cast<int>(std::lround(su)), static_cast<int>(std::lround(sv)),
                           std::max(1, static_cast<int>(std::lround(sw))),
                           std::max(1, static_cast<int>(std::lround(sh)))};
        SDL_SetTextureColorMod(texture, tl.r, tl.g, tl.b);
        SDL_SetTextureAlphaMod(texture, tl.a);

        if (e1y == 0 && e2x == 0) {
            const int left = pixelColumn(std::min(tl.x, tr.x)), right = pixelColumn(std::max(tl.x, tr.x));
            const int top = pixelRow(std::min(tl.y, bl.y)), bottom = pixelRow(std::max(tl.y, bl.y));
            if (right <= left || bottom <= top) continue;
            const SDL_Rect box{left, top, right - left, bottom - top};
            if (tl.u == tr.u && tl.v == bl.v) {
                // A fill: SDL would clip its one-texel source away at a clip edge, so fill the rectangle.
                SDL_SetRenderDrawBlendMode(renderer_, blendOf(texture));
                SDL_SetRenderDrawColor(renderer_, tl.r, tl.g, tl.b, tl.a);
                SDL_RenderFillRect(renderer_, &box);
                continue;
            }
            const int flip = (e1x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (e2y < 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(renderer_, texture, &src, &box, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            continue;
        }
        const bool mirrored = e1x * e2y - e1y * e2x < 0;
        const Vertex& origin = mirrored ? bl : tl;
        const SDL_FRect dst{origin.x, origin.y, w, h};
        const double angle = std::atan2(e1y, e1x) * 180.0 / 3.14159265358979323846;
        const SDL_FPoint pivot{0, 0};
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, &pivot,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

void SdlRenderer::endFrame() {
    if (keepPixels_) {
        pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4) == 0) {
            pixelsWidth_ = width_;
            pixelsHeight_ = height_;
        } else {
            pixelsWidth_ = pixelsHeight_ = 0;
        }
    }
    SDL_RenderPresent(renderer_);
    lastDrawCalls_ = drawCalls_;
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (pixelsWidth_ == 0) return false;
    rgba = pixels_;
    width = pixelsWidth_;
    height = pixelsHeight_;
    return true;
}

const char* SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

bool SdlRenderer::vsync() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace engine
