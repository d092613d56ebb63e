/*
 * Draws the eleven enemy tanks of the game pack from a table of looks and the game's own geometry.
 * The table gives colours, shapes and turret and tread measures; guns and hull size are looked up
 * by type number. The loop copies both into a fresh design, works out where the treads end from
 * the muzzles, then draws the tank and stores it under a numbered path.
 */
#include <algorithm>
#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

// One entry per enemy type: a look of its own; the box and the guns come from the game's table.
struct EnemyLook {
    // The table fills these members by position, so its values follow this order exactly. Swapping
    // two members of the same type, or adding one in the middle, would still compile and quietly
    // change the tanks.
    Palette palette;
    HullShape hull;
    TurretShape turret;
    double turretCx, turretWidth, turretHeight;
    double treadLeft, treadHeight;
    int wheels;
    bool star, antenna, skirt, stripes, spikes, camo;
    // Last and with a default, so that an entry may leave it out: the second look ends in 36 and
    // sets it, while the first stops at camo and gets 0.
    double turretCy = 0;
};

// The position in the table is the type number less one. The size is fixed and matches the loop in
// addEnemyTanks; with fewer entries the rest would be filled with defaults without an error.
const EnemyLook kLooks[11] = {
    {{rgb(0xD8453A), rgb(0xF6D04D)},
     HullShape::Rounded,
     TurretShape::Dome,
     84,
     62,
     34,
     6,
     30,
     4,
     false,
     true,
     false,
     true,
     false,
     false},
    {{rgb(0x8A909B), rgb(0xD04A3A)},
     HullShape::Boxy,
     TurretShape::Box,
     88,
     80,
     52,
     4,
     34,
     5,
     true,
     false,
     false,
     false,
     false,
     false,
     36},
    {{rgb(0xA2683A), rgb(0xE9D9A8)},
     HullShape::Wedge,
     TurretShape::Wedge,
     96,
     78,
     36,
     6,
     32,
     5,
     false,
     false,
     true,
     false,
     false,
     false},
    {{rgb(0x8D5CC6), rgb(0xF2E35B)},
     HullShape::Stepped,
     TurretShape::Round,
     96,
     74,
     40,
     4,
     34,
     5,
     false,
     true,
     false,
     true,
     false,
     false},
    {{rgb(0x55873B), rgb(0xC9D98A)},
     HullShape::Slab,
     TurretShape::Tall,
     80,
     66,
     38,
     4,
     32,
     4,
     false,
     false,
     false,
     false,
     false,
     true},
    {{rgb(0xA02D3D), rgb(0xE6E6E6)},
     HullShape::Boxy,
     TurretShape::Low,
     92,
     112,
     36,
     4,
     32,
     6,
     false,
     false,
     false,
     false,
     true,
     false},
    {{rgb(0xE9B43A), rgb(0x5B3A1A)},
     HullShape::Rounded,
     TurretShape::Dome,
     50,
     50,
     30,
     4,
     28,
     3,
     true,
     true,
     false,
     false,
     false,
     false,
     31},
    {{rgb(0x405F9C), rgb(0xE2463A)},
     HullShape::Slab,
     TurretShape::Box,
     80,
     70,
     36,
     4,
     32,
     5,
     true,
     false,
     true,
     false,
     false,
     false},
    {{rgb(0xCBA56B), rgb(0x6E4B26)},
     HullShape::Rounded,
     TurretShape::Wedge,
     76,
     68,
     36,
     4,
     32,
     4,
     false,
     false,
     false,
     true,
     false,
     false},
    {{rgb(0x4B4F58), rgb(0xF08A2A)},
     HullShape::Wedge,
     TurretShape::Low,
     74,
     84,
     34,
     4,
     30,
     5,
     false,
     true,
     true,
     true,
     false,
     false},
    {{rgb(0xE4722F), rgb(0x2E2E36)},
     HullShape::Stepped,
     TurretShape::Tall,
     92,
     76,
     40,
     6,
     34,
     5,
     true,
     true,
     false,
     false,
     true,
     false,
     36},
};

}  // namespace

void addEnemyTanks(PackWriter& game) {
    for (int type = 1; type <= 11; ++type) {
        const EnemyLook& look = kLooks[type - 1];
        TankDesign d;
        d.guns = gunsOf(tank_geometry::kEnemyGuns, type);
        double tipX = 0;
        // Finds the muzzle that reaches furthest right, so the guns must already be in the design.
        // With several guns the longest reach counts, not the first gun.
        for (const GunMount& g : d.guns) tipX = std::max(tipX, muzzleOf(g).tip.x);
        const tank_geometry::Hull& hull = hullOf(tank_geometry::kEnemyHulls, type);
        d.width = hull.width;
        d.height = hull.height;
        d.palette = look.palette;
        d.hull = look.hull;
        d.turret = look.turret;
        d.turretCx = look.turretCx;
        d.turretWidth = look.turretWidth;
        d.turretHeight = look.turretHeight;
        d.turretCy = look.turretCy;
        d.treadLeft = look.treadLeft;
        // The treads stop 24 short of the furthest muzzle, so that the barrel sticks out in front,
        // and at least 4 inside the picture. For a width of 200, a tip at 190 gives 166, while a
        // tip at 230 would give 206 and is held to 196.
        d.treadRight = std::min(tipX - 24, d.width - 4.0);
        d.treadHeight = look.treadHeight;
        d.wheels = look.wheels;
        d.star = look.star;
        d.antenna = look.antenna;
        d.skirt = look.skirt;
        d.stripes = look.stripes;
        d.spikes = look.spikes;
        d.camo = look.camo;
        d.groundShadow = true;
        Canvas canvas(d.width, d.height);
        // Names the stored image and is passed to drawTank as well, so both see the same name.
        const std::string path = "tanks/tank_" + std::to_string(type);
        drawTank(canvas.cr(), d, path);
        game.addImage(path, canvas);
    }
}

}  // namespace assetgen
