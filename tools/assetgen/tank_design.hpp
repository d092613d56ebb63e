#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"
#include "gun_geometry.hpp"

namespace assetgen {

struct Palette {
    Rgb body;    // hull and turret
    Rgb accent;  // stripes, hatches, emblems
    Rgb tread = rgb(0x3B3F45);
    Rgb wheel = rgb(0x8C9096);
    Rgb metal = rgb(0x5B6068);  // barrels
};

enum class HullShape { Slab, Wedge, Rounded, Stepped, Boxy };
enum class TurretShape { Dome, Box, Wedge, Low, Tall, Round };

// A side view of a tank facing right. Every barrel ends exactly at its gun's muzzle; the main gun
// comes out of the turret, and so does any other gun of the same direction whose barrel line
// crosses the turret's centre line within its height; the rest get mounts of their own.
struct TankDesign {
    int width = 0, height = 0;
    Palette palette;
    std::vector<GunMount> guns = {};
    int mainGun = 0;  // the gun that comes out of the turret
    HullShape hull = HullShape::Slab;
    TurretShape turret = TurretShape::Dome;
    double treadLeft = 4, treadRight = 0;  // 0: the image width less 4
    double treadHeight = 34;
    int wheels = 5;
    double hullTop = 0;   // 0: just below the turret
    double turretCx = 0;  // the turret's centre x
    double turretWidth = 70;
    double turretHeight = 36;
    double turretCy = 0;  // 0: the height at which the main barrel crosses the turret's centre
    double barrelThickness = 11;
    bool star = false;
    bool antenna = false;
    bool skirt = false;
    bool stripes = false;
    bool spikes = false;
    bool camo = false;
    bool exhaust = true;
    // A shadow on the ground inside the image's own box; the tank stands a little higher in the box for it.
    bool groundShadow = false;
};

// Fails, naming the tank, when a part that sits on the hull or the turret does not reach into it.
void drawTank(cairo_t* cr, const TankDesign& design, const std::string& name);
// Draws a barrel ending at the muzzle, with a muzzle brake for cannons, inside a picture of this size.
void drawBarrel(cairo_t* cr, const Muzzle& m, double length, double thickness, const Palette& p, double width,
                double height);

}  // namespace assetgen
