/*
 * Turns a table of five hand-set looks into the boss pictures of the game pack. The table holds
 * colours, shapes and trim, while guns and overall size are taken from the shared game geometry,
 * so art and game data meet in one place. For each boss the loop joins the two halves into one
 * design, draws it on a canvas of the hull's size and stores the picture.
 */
#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

// The five bosses; each one's box and guns come from the game's table.
const TankDesign kBossLooks[] = {
    {.palette = {rgb(0xA3372B), rgb(0xF3C63A), rgb(0x34373C), rgb(0x9A9EA4), rgb(0x4E535B)},
     .hull = HullShape::Slab,
     .turret = TurretShape::Dome,
     .treadLeft = 8,
     .treadRight = 292,
     .treadHeight = 54,
     .wheels = 7,
     .turretCx = 118,
     .turretWidth = 128,
     .turretHeight = 56,
     .barrelThickness = 16,
     .star = true,
     .skirt = true},
    {.palette = {rgb(0x565B64), rgb(0xF2C02E), rgb(0x2F3236), rgb(0x8D9197), rgb(0x42464D)},
     .hull = HullShape::Boxy,
     .turret = TurretShape::Round,
     .treadLeft = 6,
     .treadRight = 296,
     .treadHeight = 56,
     .wheels = 7,
     .turretCx = 150,
     .turretWidth = 124,
     .turretHeight = 64,
     .turretCy = 76,
     .barrelThickness = 14,
     .stripes = true,
     .spikes = true},
    {.palette = {rgb(0x6E7B36), rgb(0xE9E2B0), rgb(0x393B34), rgb(0x9FA38F), rgb(0x4B5040)},
     .hull = HullShape::Stepped,
     .turret = TurretShape::Box,
     .treadLeft = 8,
     .treadRight = 290,
     .treadHeight = 52,
     .wheels = 7,
     .turretCx = 170,
     .turretWidth = 120,
     .turretHeight = 58,
     .turretCy = 76,
     .barrelThickness = 11,
     .antenna = true,
     .camo = true},
    {.palette = {rgb(0x4E7096), rgb(0xE8ECF2), rgb(0x33373E), rgb(0x9AA3AE), rgb(0x49505A)},
     .mainGun = 1,
     .hull = HullShape::Wedge,
     .turret = TurretShape::Wedge,
     .treadLeft = 8,
     .treadRight = 330,
     .treadHeight = 58,
     .wheels = 7,
     .turretCx = 200,
     .turretWidth = 132,
     .turretHeight = 60,
     .turretCy = 50,
     .barrelThickness = 14,
     .star = true,
     .skirt = true},
    {.palette = {rgb(0x5D3F7C), rgb(0xE85A4A), rgb(0x2D2A33), rgb(0x9590A0), rgb(0x45404F)},
     .hull = HullShape::Rounded,
     .turret = TurretShape::Tall,
     .treadLeft = 8,
     .treadRight = 292,
     .treadHeight = 54,
     .wheels = 7,
     .turretCx = 168,
     .turretWidth = 124,
     .turretHeight = 58,
     .barrelThickness = 15,
     .stripes = true,
     .spikes = true},
};

}  // namespace

void addBossTanks(PackWriter& game) {
    for (int boss = 1; boss <= 5; ++boss) {
        // A copy, because the table is const and its entries carry no guns or size; both are
        // filled in below before anything is drawn. Bosses count from 1 and the table from 0, so
        // boss 4 takes entry 3, the one that sets mainGun.
        TankDesign d = kBossLooks[boss - 1];
        d.guns = gunsOf(tank_geometry::kBossGuns, boss);
        const tank_geometry::Hull& hull = hullOf(tank_geometry::kBossHulls, boss);
        d.width = hull.width;
        d.height = hull.height;
        d.groundShadow = true;
        // Made after the size is set, since the canvas takes its bounds from the design.
        Canvas canvas(d.width, d.height);
        // The same string goes to drawTank and names the image, so the two stay in step: boss 2
        // gives "tanks/boss_2".
        const std::string path = "tanks/boss_" + std::to_string(boss);
        drawTank(canvas.cr(), d, path);
        game.addImage(path, canvas);
    }
}

}  // namespace assetgen
