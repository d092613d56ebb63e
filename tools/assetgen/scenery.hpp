#pragma once

#include "canvas.hpp"
#include "rng.hpp"

namespace assetgen {

// Pieces of landscape shared by the battle backgrounds and the title backdrop. Widths that tile
// are whole periods of the stage width, so a picture cut into halves joins without a seam.
void skyGradient(cairo_t* cr, double width, double horizon, Rgb top, Rgb bottom);
// A band of rolling hills from `baseY` down to `bottom`, outlined softly along its crest.
void hills(cairo_t* cr, double width, double baseY, double amplitude, double bottom, Rgb colour,
           std::uint64_t seed, double outlineAlpha = 0.35);
void cloud(cairo_t* cr, double x, double y, double scale, double alpha = 0.95);
void roundTree(cairo_t* cr, double x, double groundY, double scale, Rgb leaves);
void pineTree(cairo_t* cr, double x, double groundY, double scale, Rgb needles, bool snowy);
void cactus(cairo_t* cr, double x, double groundY, double scale);
void rock(cairo_t* cr, double x, double y, double scale, Rgb colour, Rng& rng);
void crater(cairo_t* cr, double x, double y, double rx, Rgb ground);
// Splits a full-stage picture into its left and right halves.
Canvas half(const Canvas& full, bool right);

}  // namespace assetgen
