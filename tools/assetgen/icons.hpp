/*
 * Declares pictograms that draw straight onto a caller's cairo context, at the caller's position
 * and under its current transform. They return nothing and keep no state between calls, but may
 * leave the context's colour and line width changed.
 */
#pragma once

#include "canvas.hpp"

namespace assetgen {

// Flat outlined pictograms, each centred on (cx, cy) and about `size` across.
void iconSpeaker(cairo_t* cr, double cx, double cy, double size, bool muted);
void iconPlay(cairo_t* cr, double cx, double cy, double size);
void iconGarage(cairo_t* cr, double cx, double cy, double size);
void iconBackArrow(cairo_t* cr, double cx, double cy, double size);
void iconWrench(cairo_t* cr, double cx, double cy, double size, Rgb colour);
// The colour is the shield's own; the star on it is always white.
void iconShield(cairo_t* cr, double cx, double cy, double size, Rgb colour);
// Only the body takes the colour: the fins stay red and the window blue.
void iconRocket(cairo_t* cr, double cx, double cy, double size, Rgb colour);
void iconLock(cairo_t* cr, double cx, double cy, double size);
// Unlike the others, sized by its radius, with the rim slightly outside it.
void iconCoin(cairo_t* cr, double cx, double cy, double r);
void iconSkull(cairo_t* cr, double cx, double cy, double size);
void iconHeart(cairo_t* cr, double cx, double cy, double size);
void iconCrosshair(cairo_t* cr, double cx, double cy, double size);
void iconShell(cairo_t* cr, double cx, double cy, double size);
void iconCheck(cairo_t* cr, double cx, double cy, double size, Rgb colour);
void iconCross(cairo_t* cr, double cx, double cy, double size, Rgb colour);
void iconPlus(cairo_t* cr, double cx, double cy, double size, Rgb colour);
void iconMinus(cairo_t* cr, double cx, double cy, double size, Rgb colour);
void iconChevronUp(cairo_t* cr, double cx, double cy, double size, Rgb colour);

}  // namespace assetgen
