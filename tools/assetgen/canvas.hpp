#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "color.hpp"
#include "geometry.hpp"

namespace assetgen {

// How many pixels a stage pixel takes on the canvases a thread makes while one of these lives: 1 for the
// standard set, 2 for the HD one. Art is drawn in stage pixels whatever the scale; only the canvas knows it.
class DrawScale {
public:
    explicit DrawScale(int scale);
    ~DrawScale();
    DrawScale(const DrawScale&) = delete;
    DrawScale& operator=(const DrawScale&) = delete;

    static int current();

private:
    int previous_;
};

// An RGBA drawing surface with the path and paint helpers that every piece of art uses. Its size and every
// coordinate drawn on it are in stage pixels; it holds scale times as many pixels each way.
class Canvas {
public:
    // At the thread's current draw scale.
    Canvas(int width, int height);
    Canvas(int width, int height, int scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    int pixelWidth() const { return width_ * scale_; }
    int pixelHeight() const { return height_ * scale_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // PNG bytes with straight (not premultiplied) alpha.
    std::vector<unsigned char> encodePng() const;
    // Rounds every stored channel to a multiple of `step`: soft gradients in fewer tones encode far smaller.
    void posterize(int step);
    // Adds a fixed, even noise of up to `levels` either way to every opaque pixel, so that a smooth gradient
    // keeps no bands once its colours are rounded for the pack.
    void dither(int levels);
    // Draws another canvas with its top-left corner at (x, y).
    void paint(const Canvas& other, double x, double y, double alpha = 1.0) const;

private:
    int width_;
    int height_;
    int scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path with a vertical gradient between y0 (top colour) and y1, keeping the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Fills the current path with a radial gradient, keeping the path.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double innerAlpha = 1.0,
                double outerAlpha = 1.0);
// Strokes the current path in the common outline colour and clears it.
void outline(cairo_t* cr, double width);
// Strokes the current path in a colour over a wider stroke of the outline colour, and clears it: an inked line.
void strokeInked(cairo_t* cr, Rgb colour, double width, double outlineWidth);
// Fills the current path with a top-lit gradient of the base colour, outlines it and clears it.
void shadedShape(cairo_t* cr, double y0, double y1, Rgb base, double outlineWidth);
// A soft glossy highlight along the top of a rounded rectangle.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 0.35);
// A soft round glow: colour at the centre fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
struct ColourStop {
    double offset;
    Rgb colour;
    double alpha = 1.0;
};
// Fills the current path with a gradient made of `pattern` (which it takes over) and the stops, and clears it.
void fillGradient(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<ColourStop> stops);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
// A regular star path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);

}  // namespace assetgen
