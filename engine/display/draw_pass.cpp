#include "engine/display/draw_pass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/on_top_group.hpp"
#include "engine/display/sprite.hpp"

namespace engine {
namespace {

IntRect toPixels(const Rect& r) {
    const int left = static_cast<int>(std::lround(r.x)), top = static_cast<int>(std::lround(r.y));
    const int right = static_cast<int>(std::lround(r.right())), bottom = static_cast<int>(std::lround(r.bottom()));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

IntRect intersect(const IntRect& a, const IntRect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Rounds half up, as lround does for these non-negative values, without its call on every quad.
std::uint8_t alphaByte(double alpha) { return static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5); }

}  // namespace

DrawPass::DrawPass(Renderer& renderer) : renderer_(renderer) {
    vertices_.reserve(4096);
    indices_.reserve(6144);
    onTop_.reserve(64);
    held_.reserve(256);
    heldSent_.reserve(256);
}

DrawPass::~DrawPass() {
    if (white_) renderer_.destroyTexture(white_);
}

void DrawPass::render(const Entity& root, int windowWidth, int windowHeight) {
    if (!white_) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = renderer_.createTexture(1, 1, pixel);
    }
    renderer_.beginFrame(windowWidth, windowHeight);
    rendererClip_.reset();
    clip_.reset();
    batchClip_.reset();
    vertices_.clear();
    current_ = {};
    onTop_.clear();
    visit(root, Affine{}, 1);
    drawOnTop(0);
    flush();
    renderer_.endFrame();
    last_ = current_;
}

void DrawPass::visit(const Entity& entity, const Affine& parentWorld, double parentAlpha) {
    const Sprite* sprite = spriteOf(entity);
    if (!sprite) {
        const std::size_t mark = onTop_.size();
        for (const Entity* c = entity.firstChild(); c; c = c->next()) visit(*c, parentWorld, parentAlpha);
        if (entity.get<OnTopGroup>()) drawOnTop(mark);
        return;
    }
    if (!sprite->visible) return;
    if (sprite->drawOnTop && drawingOnTop_ != &entity) {
        onTop_.push_back({&entity, parentWorld, parentAlpha, clip_});
        return;
    }
    const double alpha = parentAlpha * sprite->alpha;
    if (alpha <= 0) return;
    const Affine world = parentWorld * sprite->localTransform();
    // A zero scale (a pop-in at its start) collapses the sprite and everything placed in its space.
    if (world.determinant() == 0) return;

    const std::optional<IntRect> outerClip = clip_;
    if (sprite->scissor) {
        // The renderer clips to window-aligned rectangles, so a rotated clip is approximated by its bounding box.
        IntRect box = toPixels(world.bounds(*sprite->scissor));
        if (clip_) box = intersect(box, *clip_);
        if (box.width <= 0 || box.height <= 0) return;
        clip_ = box;
    }
    sprite->draw(*this, world, alpha);
    for (const Entity* c = entity.firstChild(); c; c = c->next()) visit(*c, world, alpha);
    clip_ = outerClip;
}

void DrawPass::drawOnTop(std::size_t mark) {
    if (onTop_.size() == mark) return;
    const std::optional<IntRect> outerClip = clip_;
    const Entity* outer = drawingOnTop_;
    ++onTopDepth_;
    // By index: a subtree drawn here may set more aside, which then follow.
    for (std::size_t i = mark; i < onTop_.size(); ++i) {
        const SetAside aside = onTop_[i];
        clip_ = aside.clip;
        drawingOnTop_ = aside.entity;
        visit(*aside.entity, aside.parentWorld, aside.parentAlpha);
    }
    onTop_.resize(mark);
    drawingOnTop_ = outer;
    clip_ = outerClip;
    if (--onTopDepth_ == 0) submitHeld();
}

void DrawPass::drawImage(const Texture& texture, const Rect& source, const Rect& dest, const Affine& world,
                         double alpha, std::uint32_t tint) {
    if (!texture.page || texture.pageWidth <= 0 || texture.pageHeight <= 0) return;
    if (source.width <= 0 || source.height <= 0) return;
    // Only the stored part of a trimmed image has pixels; the rest of `source` is transparent and not drawn.
    // `source` is in stage pixels of the image, the page in its own.
    const double k = texture.scale;
    const double storedLeft = texture.trimX / k, storedTop = texture.trimY / k;
    const double left = std::max(source.x, storedLeft), top = std::max(source.y, storedTop);
    const double right = std::min(source.right(), storedLeft + texture.storedWidth() / k);
    const double bottom = std::min(source.bottom(), storedTop + texture.storedHeight() / k);
    if (right <= left || bottom <= top) return;
    const double sx = dest.width / source.width, sy = dest.height / source.height;
    const Rect drawn{dest.x + (left - source.x) * sx, dest.y + (top - source.y) * sy, (right - left) * sx,
                     (bottom - top) * sy};

    const double pw = texture.pageWidth, ph = texture.pageHeight;
    const double pageX = texture.x - texture.trimX, pageY = texture.y - texture.trimY;
    const float u0 = static_cast<float>((pageX + left * k) / pw);
    const float v0 = static_cast<float>((pageY + top * k) / ph);
    const float u1 = static_cast<float>((pageX + right * k) / pw);
    const float v1 = static_cast<float>((pageY + bottom * k) / ph);
    // Blending off is free on a GPU and several times faster in software; only an unrotated opaque image at full
    // alpha is sure to cover its pixels exactly.
    const bool opaque = texture.opaque && alpha >= 1 && world.b == 0 && world.c == 0;
    addQuad(texture.page, opaque ? BlendMode::None : BlendMode::Blend, drawn, world, u0, v0, u1, v1, tint, alpha);
}

void DrawPass::drawFill(std::uint32_t color, const Rect& dest, const Affine& world, double alpha) {
    const bool opaque = alpha >= 1 && world.b == 0 && world.c == 0;
    // The frame begins cleared to black, so an opaque black fill before anything else is drawn changes no
    // pixel: the stage's backdrop, under screens whose backgrounds cover it, costs a full-screen fill otherwise.
    if (opaque && (color & 0xFFFFFF) == 0 && current_.drawCalls == 0 && vertices_.empty()) return;
    addQuad(white_, opaque ? BlendMode::None : BlendMode::Blend, dest, world, 0.5f, 0.5f, 0.5f, 0.5f, color,
            alpha);
}

void DrawPass::addQuad(TextureHandle texture, BlendMode blend, Rect dest, const Affine& world, float u0, float v0,
                       float u1, float v1, std::uint32_t rgb, double alpha) {
    // A scissor breaks no batch where it can be helped: an unrotated quad is cut to the clip here, and a
    // rotated one needs the renderer's clip only when it crosses the clip's edge.
    std::optional<IntRect> clip;
    if (clip_) {
        if (world.b == 0 && world.c == 0) {
            if (!cutToClip(dest, world, u0, v0, u1, v1)) return;
        } else {
            const Rect box = world.bounds(dest);
            if (box.x < clip_->x || box.y < clip_->y || box.right() > clip_->x + clip_->width ||
                box.bottom() > clip_->y + clip_->height)
                clip = clip_;
        }
    }
    const auto r = static_cast<std::uint8_t>(rgb >> 16), g = static_cast<std::uint8_t>(rgb >> 8),
               b = static_cast<std::uint8_t>(rgb);
    const std::uint8_t a = alphaByte(alpha);
    Quad quad{texture, blend, clip, {}};
    const auto vertex = [&](int i, double x, double y, float u, float v) {
        const Point p = world.apply(x, y);
        quad.corners[i] = {static_cast<float>(p.x), static_cast<float>(p.y), r, g, b, a, u, v};
    };
    vertex(0, dest.x, dest.y, u0, v0);
    vertex(1, dest.right(), dest.y, u1, v0);
    vertex(2, dest.x, dest.bottom(), u0, v1);
    vertex(3, dest.right(), dest.bottom(), u1, v1);
    if (onTopDepth_ > 0)
        held_.push_back(quad);
    else
        submit(quad);
}

void DrawPass::submit(const Quad& quad) {
    // A batch goes without blending only while every quad in it is opaque; an opaque quad never breaks one.
    if (quad.texture != batchTexture_ || quad.clip != batchClip_) {
        flush();
        batchTexture_ = quad.texture;
        batchBlend_ = quad.blend;
        batchClip_ = quad.clip;
    } else if (quad.blend == BlendMode::Blend) {
        batchBlend_ = BlendMode::Blend;
    }
    vertices_.insert(vertices_.end(), quad.corners, quad.corners + 4);
}

namespace {

struct Box {
    float left, top, right, bottom;
};

Box boxOf(const Vertex* corners) {
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < 4; ++i) {
        box.left = std::min(box.left, corners[i].x);
        box.top = std::min(box.top, corners[i].y);
        box.right = std::max(box.right, corners[i].x);
        box.bottom = std::max(box.bottom, corners[i].y);
    }
    return box;
}

// A pixel of margin: filtering reaches half a pixel past an edge.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right + 1 && b.left < a.right + 1 && a.top < b.bottom + 1 && b.top < a.bottom + 1;
}

}  // namespace

// The held quads go out page by page: a quad is brought forward to the batch of an earlier one of its page and
// clip only past quads it does not overlap, so the picture is what drawing them in order gives.
void DrawPass::submitHeld() {
    const std::size_t count = held_.size();
    heldSent_.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (heldSent_[i]) continue;
        submit(held_[i]);
        heldSent_[i] = 1;
        for (std::size_t j = i + 1; j < count; ++j) {
            if (heldSent_[j] || held_[j].texture != held_[i].texture || held_[j].clip != held_[i].clip) continue;
            const Box box = boxOf(held_[j].corners);
            bool blocked = false;
            for (std::size_t k = i + 1; k < j && !blocked; ++k)
                blocked = !heldSent_[k] && overlap(box, boxOf(held_[k].corners));
            if (blocked) continue;
            submit(held_[j]);
            heldSent_[j] = 1;
        }
    }
    held_.clear();
}

bool DrawPass::cutToClip(Rect& dest, const Affine& world, float& u0, float& v0, float& u1, float& v1) const {
    // One axis: the local span [from, to] drawn at scale * local + offset, kept within [low, high] of the
    // window, its texture coordinates following.
    const auto cut = [](double& from, double& to, double scale, double offset, double low, double high, float& t0,
                        float& t1) {
        double keepFrom = (low - offset) / scale, keepTo = (high - offset) / scale;
        if (scale < 0) std::swap(keepFrom, keepTo);
        const double newFrom = std::max(from, keepFrom), newTo = std::min(to, keepTo);
        if (newTo <= newFrom) return false;
        if (newFrom == from && newTo == to) return true;
        const double span = to - from, dt = t1 - t0;
        const float nt0 = static_cast<float>(t0 + dt * (newFrom - from) / span);
        const float nt1 = static_cast<float>(t0 + dt * (newTo - from) / span);
        t0 = nt0;
        t1 = nt1;
        from = newFrom;
        to = newTo;
        return true;
    };
    double left = dest.x, right = dest.right(), top = dest.y, bottom = dest.bottom();
    if (!cut(left, right, world.a, world.tx, clip_->x, clip_->x + clip_->width, u0, u1) ||
        !cut(top, bottom, world.d, world.ty, clip_->y, clip_->y + clip_->height, v0, v1))
        return false;
    dest = {left, top, right - left, bottom - top};
    return true;
}

void DrawPass::flush() {
    if (vertices_.empty()) return;
    const std::size_t quads = vertices_.size() / 4;
    // Every batch is quads, so one index pattern serves them all; it only grows.
    for (std::size_t q = indices_.size() / 6; q < quads; ++q) {
        const int base = static_cast<int>(q * 4);
        for (int i : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + i);
    }
    if (batchClip_ != rendererClip_) {
        renderer_.setClip(batchClip_);
        rendererClip_ = batchClip_;
    }
    renderer_.drawTriangles(batchTexture_, vertices_, std::span<const int>(indices_.data(), quads * 6),
                            batchBlend_);
    ++current_.drawCalls;
    current_.quads += static_cast<int>(quads);
    vertices_.clear();
}

}  // namespace engine
