#pragma once

#include "canvas.hpp"

namespace assetgen {

// The bevelled, rounded look shared by every interface piece: a dark rim, a lit face with a glossy
// top and a darker lip at the bottom.
void bevelButton(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face);
void bevelPanel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face, Rgb rim);
// A sunken slot, for bars and counters.
void insetSlot(cairo_t* cr, double x, double y, double w, double h, double r, Rgb colour);
void rivet(cairo_t* cr, double x, double y, double r);
// Draws into a canvas mirrored left to right, for images the game shows with x scale -1.
void mirrorCanvas(cairo_t* cr, double width);

}  // namespace assetgen
