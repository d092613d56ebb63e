/*
 * Draws batches of textured quads through an SDL_Renderer and keeps their textures in a table of
 * slots. A frame runs from beginFrame through setClip and drawTriangles to endFrame, which may
 * copy the pixels before presenting. With an accelerated driver a batch goes to SDL whole; with
 * the software one its quads are drawn singly, by SDL's fill and copy or by writing straight into
 * the target surface. A slot with a pixel source can give up its SDL texture and get it back, on
 * request or when next drawn.
 */
#include "engine/platform/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {

// Batches pass to SDL without a copy, so our vertex must be laid out exactly as SDL's.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
    SDL_RendererInfo info;
    // If the query fails, software_ stays false and batches go to SDL_RenderGeometry.
    // createTextureAt picks the texture access by this flag, so it must be settled before the
    // first texture.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    // Textures go first: SDL_DestroyRenderer frees those still belonging to it, and destroying
    // them afterwards would touch freed memory.
    for (const Slot& s : textures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    SDL_DestroyRenderer(renderer_);
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba) {
    // The next handle is one past the table's end. A failed upload uses none up, since
    // createTextureAt grows the table only once SDL has made the texture.
    const auto handle = static_cast<TextureHandle>(textures_.size() + 1);
    return createTextureAt(handle, width, height, rgba) ? handle : 0;
}

bool SdlRenderer::createTextureAt(TextureHandle handle, int width, int height, const std::uint8_t* rgba) {
    if (handle == 0 || width <= 0 || height <= 0) return false;
    // In software the rasteriser reads the texels where SDL keeps them, which only a streaming texture shows.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return false;
    // The rows must be tightly packed, four bytes a pixel, with no padding between them.
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    // Must agree with the BlendMode::Blend stored in the slot below, because drawTriangles calls
    // SDL only when the slot's mode differs from the batch's.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A handle beyond the end leaves empty slots before it: handle 5 in a table of two makes 3 and
    // 4 empty, and createTexture then gives out 6.
    if (textures_.size() < handle) textures_.resize(handle);
    Slot& slot = textures_[handle - 1];
    // The old texture goes only now that its replacement exists, so an earlier failure leaves the
    // slot as it was.
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot = {texture, BlendMode::Blend, width, height, {}};
    return true;
}

TextureHandle SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba, PixelSource source) {
    if (!rgba) {
        if (width <= 0 || height <= 0 || !source) return 0;
        // No SDL texture is made yet; the slot's size and source are what restoreTexture needs to
        // make one later.
        textures_.push_back({nullptr, BlendMode::Blend, width, height, std::move(source)});
        return static_cast<TextureHandle>(textures_.size());
    }
    const TextureHandle handle = createTexture(width, height, rgba);
    // createTextureAt writes a slot with an empty source, so the source has to be attached after
    // the upload.
    if (handle != 0) textures_[handle - 1].source = std::move(source);
    return handle;
}

bool SdlRenderer::releaseTexture(TextureHandle texture) {
    if (texture == 0 || texture > textures_.size()) return false;
    Slot& slot = textures_[texture - 1];
    // Without a source the pixels could not come back, so the texture is kept. Releasing a slot
    // that is already released succeeds again.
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
    // The source must deliver exactly four bytes for each pixel, 8192 for a 64 by 32 texture,
    // because the upload reads that many. When it does not, the slot keeps its source and a later
    // call can try again.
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
    // The slot is emptied but not removed, so other handles keep their index. With no source left,
    // drawing with this handle does nothing.
    slot = {};
}

void SdlRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    // The clip lives both here and in SDL; one left from the last frame in either place would cut
    // this frame's first batches.
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::setClip(const std::optional<IntRect>& clip) {
    // Kept besides SDL's own copy because rasterise writes to the surface directly, where SDL's
    // clip has no effect.
    clip_ = clip;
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
    // Changes SDL's state only when the mode differs from the one this texture was last given.
    if (slot.blend != blend) {
        SDL_SetTextureBlendMode(slot.texture, blend == BlendMode::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        slot.blend = blend;
    }
    // The software path leaves the indices unread and takes the vertices four at a time, so a
    // batch must consist of quads in the corner order that drawQuadsOneByOne expects.
    if (software_) {
        drawQuadsOneByOne(slot.texture, vertices);
    } else {
        SDL_RenderGeometry(renderer_, slot.texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                           static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
    }
    // Counts batches, not quads; one dropped above for want of a texture is not counted.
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
// The two differ only for an edge exactly on a centre: 2.5 gives column 2, ceil(2.0), but row 3,
// floor(3.0). An edge at 2.4 gives 2 for both.
int pixelRow(float edge) { return static_cast<int>(std::floor(edge + 0.5f)); }

// Within OpenGL's subpixel precision of a whole number: texture coordinates of pages whose size is no power of
// two come back from floats a hair off.
bool isWhole(float value) { return std::abs(value - std::round(value)) < 1.0f / 512; }

// One edge of a triangle in OpenGL's fixed point (256ths of a pixel): positive inside, and zero counted inside
// on the edges OpenGL keeps, the left ones and (rows counting upwards there) the bottom ones.
struct Edge {
    std::int64_t a, b, c;
    Edge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) : a(y0 - y1), b(x1 - x0) {
        // Makes the sum zero on the edge itself, then takes 1 off for edges that are not kept. The
        // values are whole numbers, so this moves only points exactly on the edge: a left edge
        // from (0, 256) to (0, 0) has a = 256 and yields 0 there, the same edge reversed yields
        // −1.
        c = -(a * x0 + b * y0) - (a > 0 || (a == 0 && b < 0) ? 0 : 1);
    }
    std::int64_t at(std::int64_t x, std::int64_t y) const { return a * x + b * y + c; }
};

// rasterise turns fixed point back into pixels with a shift by 8, which has to change along with
// this.
constexpr std::int64_t kSubpixel = 256;

std::int64_t fixedPoint(float value) { return std::llround(static_cast<double>(value) * kSubpixel); }

// A value interpolated linearly over a triangle, as a plane in window pixels.
struct Plane {
    double dx = 0, dy = 0, c = 0;
    Plane(const Vertex& p0, const Vertex& p1, const Vertex& p2, double v0, double v1, double v2) {
        // Solves dx·x + dy·y = v − v0 for the two edges leaving p0. With corners (0,0), (10,0),
        // (0,10) and values 0, 20, 0 the area is 100, dx is 2 and dy is 0. The corners must not
        // lie on one line, as area is the divisor.
        const double x1 = p1.x - p0.x, y1 = p1.y - p0.y, x2 = p2.x - p0.x, y2 = p2.y - p0.y;
        const double area = x1 * y2 - x2 * y1;
        dx = ((v1 - v0) * y2 - (v2 - v0) * y1) / area;
        dy = ((v2 - v0) * x1 - (v1 - v0) * x2) / area;
        c = v0 - dx * p0.x - dy * p0.y;
    }
    double at(double x, double y) const { return dx * x + dy * y + c; }
};

std::uint32_t channel(std::uint32_t pixel, std::uint8_t shift) { return (pixel >> shift) & 0xFF; }

// x·y/255 rounded, for 8-bit x and y.
std::uint32_t modulate(std::uint32_t x, std::uint32_t y) {
    // Adding the product's own high byte turns a division by 256 into one by 255: 255 times 255
    // gives 65153, plus 254 is 65407, and the shift leaves 255.
    const std::uint32_t product = x * y + 128;
    return (product + (product >> 8)) >> 8;
}

// C++ division cuts towards zero, so a negative inexact quotient is lowered by one: −7 / 2 gives
// −4 here, and −3 from ceilDivide. Covered runs may start left of the box, where these signs
// occur.
std::int64_t floorDivide(std::int64_t n, std::int64_t d) { return n / d - (n % d != 0 && (n < 0) != (d < 0)); }
std::int64_t ceilDivide(std::int64_t n, std::int64_t d) { return -floorDivide(-n, d); }
}  // namespace

// A quad OpenGL would copy texel for texel: upright, at whole pixels, its texture region the size it covers.
bool SdlRenderer::isPixelExact(const Vertex& tl, const Vertex& tr, const Vertex& bl, int tw, int th) {
    // The fourth corner is not looked at, so the caller must have found the quad upright first.
    if (!isWhole(tl.x) || !isWhole(tl.y) || !isWhole(tr.x) || !isWhole(bl.y)) return false;
    // From texture fractions to texels: u from 0.25 to 0.5 on a page 256 wide is 64 to 128, so the
    // quad must be 64 pixels wide. Mirrored quads pass too, as only absolute sizes are compared.
    const float su = tl.u * tw, eu = tr.u * tw, sv = tl.v * th, ev = bl.v * th;
    if (!isWhole(su) || !isWhole(eu) || !isWhole(sv) || !isWhole(ev)) return false;
    return std::lround(std::abs(eu - su)) == std::lround(std::abs(tr.x - tl.x)) &&
           std::lround(std::abs(ev - sv)) == std::lround(std::abs(bl.y - tl.y));
}

// The draw pass sends quads as top-left, top-right, bottom-left, bottom-right. A quad copied texel for texel
// and an upright fill go through SDL's blitters, which fill the pixels OpenGL would; everything scaled, rotated
// or between pixels is rasterised here as OpenGL does it: its two triangles' pixel centres, the texture
// filtered bilinearly between texel centres and clamped at its edges, then blended.
void SdlRenderer::drawQuadsOneByOne(SDL_Texture* texture, std::span<const Vertex> vertices) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const BlendMode blend = blendOf(texture) == SDL_BLENDMODE_NONE ? BlendMode::None : BlendMode::Blend;
    // One to three vertices left over at the end are ignored.
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const Vertex& tl = vertices[q];
        const Vertex& tr = vertices[q + 1];
        const Vertex& bl = vertices[q + 2];
        const Vertex& br = vertices[q + 3];
        const float e1x = tr.x - tl.x, e1y = tr.y - tl.y;
        const float e2x = bl.x - tl.x, e2y = bl.y - tl.y;
        // The cross product of the two sides is zero for a quad without area.
        if (e1x * e2y - e1y * e2x == 0) continue;
        const bool upright = e1y == 0 && e2x == 0;
        // A single texture coordinate over the whole quad marks a plain fill. The texel is never
        // read, so the vertex colour alone must be the wanted result, as with an opaque white
        // texel.
        const bool fill = tl.u == tr.u && tl.v == bl.v;
        if (upright && fill) {
            const int left = pixelColumn(std::min(tl.x, tr.x)), right = pixelColumn(std::max(tl.x, tr.x));
            const int top = pixelRow(std::min(tl.y, bl.y)), bottom = pixelRow(std::max(tl.y, bl.y));
            // A fill that covers no pixel centre vanishes: from 3.6 to 4.4 both edges give column
            // 4.
            if (right <= left || bottom <= top) continue;
            // SDL would clip a fill's one-texel source away at a clip edge, so fill the rectangle.
            const SDL_Rect box{left, top, right - left, bottom - top};
            SDL_SetRenderDrawBlendMode(renderer_, blendOf(texture));
            SDL_SetRenderDrawColor(renderer_, tl.r, tl.g, tl.b, tl.a);
            SDL_RenderFillRect(renderer_, &box);
            continue;
        }
        if (upright && isPixelExact(tl, tr, bl, tw, th)) {
            const auto whole = [](float value) { return static_cast<int>(std::lround(value)); };
            // Source and box share one size, which isPixelExact has shown to be equal, so SDL
            // copies without scaling.
            const SDL_Rect src{whole(std::min(tl.u, tr.u) * tw), whole(std::min(tl.v, bl.v) * th),
                               whole(std::abs(tr.x - tl.x)), whole(std::abs(bl.y - tl.y))};
            const SDL_Rect box{whole(std::min(tl.x, tr.x)), whole(std::min(tl.y, bl.y)), src.w, src.h};
            // Turned over where the quad runs against its texture region.
            const int flip = ((e1x < 0) != (tr.u < tl.u) ? SDL_FLIP_HORIZONTAL : 0) |
                             ((e2y < 0) != (bl.v < tl.v) ? SDL_FLIP_VERTICAL : 0);
            // The whole quad takes its top-left corner's colour; differing corner colours are not
            // blended.
            SDL_SetTextureColorMod(texture, tl.r, tl.g, tl.b);
            SDL_SetTextureAlphaMod(texture, tl.a);
            SDL_RenderCopyEx(renderer_, texture, &src, &box, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            continue;
        }
        // The halves share the diagonal from top-right to bottom-left. The edge rule gives a
        // centre on it to one half, so a translucent quad shows no doubled line.
        rasterise(texture, tw, th, tl, tr, bl, blend);
        rasterise(texture, tw, th, bl, tr, br, blend);
    }
    // The modulation belongs to the texture and would otherwise outlast this batch.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// Finds each row's run of covered centres from the three edges, then steps the texel coordinates
// along it. The colour of p0 serves for the whole triangle.
void SdlRenderer::rasterise(SDL_Texture* texture, int tw, int th, const Vertex& p0, const Vertex& p1,
                            const Vertex& p2, BlendMode blend) {
    SDL_Surface* target = targetSurface();
    // Pixels are written as 32-bit words, so on a surface of another depth nothing is drawn.
    if (!target || target->format->BytesPerPixel != 4) return;
    const std::int64_t x0 = fixedPoint(p0.x), y0 = fixedPoint(p0.y), x1 = fixedPoint(p1.x), y1 = fixedPoint(p1.y);
    const std::int64_t x2 = fixedPoint(p2.x), y2 = fixedPoint(p2.y);
    const std::int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return;
    // Counted the same way round whichever way the triangle winds.
    const std::array<Edge, 3> edges =
        area > 0 ? std::array{Edge(x0, y0, x1, y1), Edge(x1, y1, x2, y2), Edge(x2, y2, x0, y0)}
                 : std::array{Edge(x0, y0, x2, y2), Edge(x2, y2, x1, y1), Edge(x1, y1, x0, y0)};
    int left = 0, top = 0, right = target->w, bottom = target->h;
    if (clip_) {
        left = std::max(left, clip_->x);
        top = std::max(top, clip_->y);
        right = std::min(right, clip_->x + clip_->width);
        bottom = std::min(bottom, clip_->y + clip_->height);
    }
    // The shift rounds down for negative values too: −1 lands in pixel −1, where a division would
    // give 0.
    const auto pixelAt = [](std::int64_t fixed) { return static_cast<int>(fixed >> 8); };
    // The box merely limits the work; the edges decide which pixels are covered.
    left = std::max(left, pixelAt(std::min({x0, x1, x2})) - 1);
    right = std::min(right, pixelAt(std::max({x0, x1, x2})) + 1);
    top = std::max(top, pixelAt(std::min({y0, y1, y2})) - 1);
    bottom = std::min(bottom, pixelAt(std::max({y0, y1, y2})) + 1);
    if (right <= left || bottom <= top) return;

    // Texel coordinates, centres at whole numbers, in 16.16 fixed point.
    const Plane s(p0, p1, p2, p0.u * tw - 0.5, p1.u * tw - 0.5, p2.u * tw - 0.5);
    const Plane t(p0, p1, p2, p0.v * th - 0.5, p1.v * th - 0.5, p2.v * th - 0.5);
    constexpr double kTexelFixed = 65536;
    const auto stepS = static_cast<std::int64_t>(std::llround(s.dx * kTexelFixed));
    const auto stepT = static_cast<std::int64_t>(std::llround(t.dx * kTexelFixed));

    void* pixels = nullptr;
    int pitch = 0;
    // SDL locks streaming textures only, which is why createTextureAt asks for that access in
    // software. From here to the unlock nothing may return early.
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    // SDL queues its fills and copies; those issued before this triangle must reach the surface
    // now, or they would be painted over it later.
    SDL_RenderFlush(renderer_);
    const auto* texels = static_cast<const std::uint8_t*>(pixels);
    const SDL_PixelFormat& format = *target->format;
    const std::uint32_t mr = p0.r, mg = p0.g, mb = p0.b, ma = p0.a;
    const bool opaque = blend == BlendMode::None;
    for (int y = top; y < bottom; ++y) {
        // The row's run of covered centres, edge by edge: e + a·256·(x − left) >= 0.
        int from = left, to = right;
        for (const Edge& edge : edges) {
            // The edge's value at the centre of the row's first pixel, from which it changes by
            // step with each pixel.
            const std::int64_t e = edge.at(left * kSubpixel + kSubpixel / 2, y * kSubpixel + kSubpixel / 2);
            const std::int64_t step = edge.a * kSubpixel;
            // A horizontal edge has one value for the whole row, so it either admits the row or
            // empties it.
            if (step == 0) {
                if (e < 0) to = from;
            } else if (step > 0) {
                // The run starts at the first pixel not below zero: e = −600 and step = 256 give
                // 3, since two steps reach −88 and three reach 168.
                from = static_cast<int>(std::max<std::int64_t>(from, left + ceilDivide(-e, step)));
            } else {
                // The last pixel inside, plus one because to is exclusive: e = 600 and step = −256
                // give 3, pixel 2 still having 88.
                to = static_cast<int>(std::min<std::int64_t>(to, left + floorDivide(e, -step) + 1));
            }
        }
        if (to <= from) continue;
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch);
        // Computed afresh for each row, so the rounding in stepS and stepT can add up along one
        // row at most.
        std::int64_t fs = std::llround(s.at(from + 0.5, y + 0.5) * kTexelFixed);
        std::int64_t ft = std::llround(t.at(from + 0.5, y + 0.5) * kTexelFixed);
        for (int x = from; x < to; ++x, fs += stepS, ft += stepT) {
            // The shift rounds down, so −0.5 becomes texel −1; clamping then makes both neighbours
            // texel 0 and the edge keeps its own colour.
            const auto sx = static_cast<int>(fs >> 16), ty = static_cast<int>(ft >> 16);
            const int u0 = std::clamp(sx, 0, tw - 1), u1 = std::clamp(sx + 1, 0, tw - 1);
            const int v0 = std::clamp(ty, 0, th - 1), v1 = std::clamp(ty + 1, 0, th - 1);
            const std::uint8_t* a = texels + v0 * pitch + u0 * 4;
            const std::uint8_t* b = texels + v0 * pitch + u1 * 4;
            const std::uint8_t* c = texels + v1 * pitch + u0 * 4;
            const std::uint8_t* d = texels + v1 * pitch + u1 * 4;
            // Four clear texels change nothing when blending, but without blending they must still
            // overwrite the target.
            if (!opaque && (a[3] | b[3] | c[3] | d[3]) == 0) continue;
            const auto wx = static_cast<std::uint32_t>((fs >> 8) & 0xFF);
            const auto wy = static_cast<std::uint32_t>((ft >> 8) & 0xFF);
            // The four weights add up to 65536, hence the shift by 16 after adding half: fractions
            // of 64 and 128 give 24576, 8192, 24576 and 8192.
            const std::uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy;
            const std::uint32_t w11 = wx * wy;
            std::uint32_t texel[4];
            for (int k = 0; k < 4; ++k)
                texel[k] = (a[k] * w00 + b[k] * w10 + c[k] * w01 + d[k] * w11 + 32768) >> 16;
            const std::uint32_t sr = modulate(texel[0], mr), sg = modulate(texel[1], mg);
            const std::uint32_t sb = modulate(texel[2], mb), sa = modulate(texel[3], ma);
            std::uint32_t& out = row[x];
            if (opaque || sa == 255) {
                // Amask is zero on a surface without alpha, which keeps alpha out of its unused
                // bits.
                out = (sr << format.Rshift) | (sg << format.Gshift) | (sb << format.Bshift) |
                      ((sa << format.Ashift) & format.Amask);
                continue;
            }
            if (sa == 0) continue;
            const std::uint32_t keep = 255 - sa;
            // Source and target weighted by alpha: 200 at alpha 128 over 100 gives 100 + 50 = 150.
            const std::uint32_t r = modulate(sr, sa) + modulate(channel(out, format.Rshift), keep);
            const std::uint32_t g = modulate(sg, sa) + modulate(channel(out, format.Gshift), keep);
            const std::uint32_t bl = modulate(sb, sa) + modulate(channel(out, format.Bshift), keep);
            const std::uint32_t al = sa + modulate(channel(out, format.Ashift), keep);
            // Capped because a sum above 255 would spill into the neighbouring channel.
            out = (std::min(r, 255u) << format.Rshift) | (std::min(g, 255u) << format.Gshift) |
                  (std::min(bl, 255u) << format.Bshift) | ((std::min(al, 255u) << format.Ashift) & format.Amask);
        }
    }
    SDL_UnlockTexture(texture);
}

SDL_Surface* SdlRenderer::targetSurface() {
    // The window's surface is asked for on each call, since SDL replaces it when the window is
    // resized. A null result makes rasterise draw nothing.
    if (surface_) return surface_;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

void SdlRenderer::endFrame() {
    if (keepPixels_) {
        pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Reads SDL's whole viewport into a buffer sized by beginFrame's width and height, so
        // those must match the viewport.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4) == 0) {
            pixelsWidth_ = width_;
            pixelsHeight_ = height_;
        } else {
            // A width of zero is how readPixels knows there is no frame to hand out.
            pixelsWidth_ = pixelsHeight_ = 0;
        }
    }
    SDL_RenderPresent(renderer_);
    // drawCalls() reports the finished frame, not the count still running.
    lastDrawCalls_ = drawCalls_;
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    // On failure the arguments are left untouched.
    if (pixelsWidth_ == 0) return false;
    rgba = pixels_;
    width = pixelsWidth_;
    height = pixelsHeight_;
    return true;
}

const char* SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    // The name is a string held by SDL, so it outlives the local info.
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

bool SdlRenderer::vsync() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace engine
