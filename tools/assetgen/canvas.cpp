/*
 * Wraps a cairo image surface and its context in an owning object and supplies the path and paint
 * helpers that the art is built from. A per-thread scale, set for the life of a guard object,
 * decides how many pixels new canvases get; drawing code keeps working in stage units. The helpers
 * share cairo's current path: some add to it, some fill and keep it, others use it up, so the
 * order of calls matters. Finished canvases can have their stored bytes rounded or dithered before
 * being encoded as PNG.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace assetgen {

namespace {

// Per thread, so a scale set on one thread leaves canvases made on another alone. A new thread
// starts at 1 and does not inherit its creator's scale.
thread_local int threadScale = 1;

// The surface maps stage pixels onto its own before any context is made on it, so drawing, painting one canvas
// onto another and text all follow.
cairo_surface_t* scaledSurface(int width, int height, int scale) {
    if (scale < 1) throw std::logic_error("a canvas needs a scale of at least 1");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
    cairo_surface_set_device_scale(surface, scale, scale);
    return surface;
}

}  // namespace

// Keeps the scale it replaces, so guards nest: a 2 inside a 1 gives 2, then 1 again at the end of
// the inner scope. They must end in reverse order, on the thread that made them.
DrawScale::DrawScale(int scale) : previous_(threadScale) { threadScale = scale; }

DrawScale::~DrawScale() { threadScale = previous_; }

int DrawScale::current() { return threadScale; }

Canvas::Canvas(int width, int height) : Canvas(width, height, threadScale) {}

// The context is made from surface_, so surface_ must stay declared before cr_: members are
// initialised in order of declaration, not in the order of this list.
Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      surface_(scaledSurface(width, height, scale)),
      cr_(cairo_create(surface_)) {
    // On failure cairo hands back an error object instead of null, so the status has to be asked
    // for; a pointer test would miss it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make a surface");
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Lets drawing functions return a canvas by value. Both pointers are cleared in the source so that
// its destructor frees nothing; it keeps its sizes but has no surface left to draw on.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      scale_(other.scale_),
      surface_(other.surface_),
      cr_(other.cr_) {
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

std::vector<unsigned char> Canvas::encodePng() const {
    cairo_surface_flush(surface_);
    std::vector<unsigned char> bytes;
    // Cairo delivers the PNG in chunks through a plain C callback. The lambda captures nothing, so
    // that it converts to a function pointer, and reaches the vector through the closure argument.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_, write, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

// Integer arithmetic rounds to the nearest multiple: with step 4, 5 becomes 4 and 6 becomes 8,
// while 255 would reach 256 and is capped at 255. Alpha goes through the same rounding as the
// colours, so a premultiplied colour still cannot exceed its alpha. The step must not be 0.
void Canvas::posterize(int step) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < pixelHeight(); ++y) {
        // Rows are found by stride, which may be wider than the pixels in them.
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pixelWidth() * 4; ++x)
            row[x] = static_cast<unsigned char>(std::min(255, (row[x] + step / 2) / step * step));
    }
    // The bytes were changed behind cairo's back; this makes it drop whatever it had cached of
    // them.
    cairo_surface_mark_dirty(surface_);
}

void Canvas::dither(int levels) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < pixelHeight(); ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pixelWidth(); ++x) {
            unsigned char* pixel = row + 4 * x;
            // Translucent pixels are premultiplied, and noise could lift a colour above its alpha,
            // so they stay as they are.
            if (pixel[3] != 255) continue;
            // Two hashed uniforms summed: a triangular noise, the same for every channel so hues do not shift.
            std::uint32_t h =
                static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
            // The hash depends on the pixel's position alone, so repeated runs give the same
            // noise. Unsigned overflow wraps, which the mixing relies on.
            h ^= h >> 15;
            h *= 0x2C1B3C6Du;
            h ^= h >> 12;
            // Two bytes sum to 0..510, so the noise runs from -255 to 255 and is likeliest near 0.
            // Division truncates towards zero: with levels 2, a noise of 200 gives an offset of 1
            // and 127 gives 0.
            const int noise = static_cast<int>((h & 0xFF) + ((h >> 8) & 0xFF)) - 255;
            const int offset = noise * levels / 255;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<unsigned char>(std::clamp(pixel[c] + offset, 0, 255));
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void Canvas::paint(const Canvas& other, double x, double y, double alpha) const {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The radius is cut to half the shorter side: a 100 by 20 box asked for 30 gets 10 and becomes a
// capsule. Cairo joins the four arcs with the straight sides. The shape is added to the current
// path, not put in its place.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Scales a unit circle. The path survives the restore but the scaling does not, so a later stroke
// has an even width. Neither radius may be 0, which would leave cairo with a matrix it cannot
// invert.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to its source, so dropping this one is fine.
    cairo_pattern_destroy(p);
}

// Beyond r the fill carries on in the outer colour, so a path larger than the gradient is still
// covered.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double innerAlpha,
                double outerAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, innerAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outerAlpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void outline(cairo_t* cr, double width) {
    setColor(cr, kOutline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The wide dark stroke goes first and keeps the path for the narrower one on top. Widths of 10 and
// 6 leave a rim of 2 on either side.
void strokeInked(cairo_t* cr, Rgb colour, double width, double outlineWidth) {
    setColor(cr, kOutline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke_preserve(cr);
    setColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The fill leaves the path for the outline. Without an outline it is cleared by hand, or it would
// join the next shape.
void shadedShape(cairo_t* cr, double y0, double y1, Rgb base, double outlineWidth) {
    fillVertical(cr, y0, y1, lighten(base, 0.28), darken(base, 0.22));
    if (outlineWidth > 0)
        outline(cr, outlineWidth);
    else
        cairo_new_path(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    cairo_save(cr);
    // Spans 8% to 50% of the height, ending where the gradient reaches zero: for h = 50, from y +
    // 4 to y + 25. Start with no path pending, since cairo_save does not set it aside and it would
    // be filled too.
    roundedRect(cr, x + r * 0.35, y + h * 0.08, w - r * 0.7, h * 0.42, r * 0.7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // Falls faster than a straight fade, then trails off: with alpha 0.9 it is 0.405 here, where a
    // straight line would give 0.495.
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void fillGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<ColourStop> stops) {
    for (const ColourStop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    // Releases the caller's reference, so the caller must neither destroy the pattern nor use it
    // again.
    cairo_pattern_destroy(pattern);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
}

// Walks twice as many corners as there are points, outer and inner in turn: 5 points make 10
// corners 36 degrees apart. The quarter turn back puts the first tip straight up when rotation is
// 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace assetgen
