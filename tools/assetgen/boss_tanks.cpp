#include <string>

#include "generators.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

TankDesign bossDesign(int boss) {
    TankDesign d;
    d.guns = bossGuns(boss);
    d.wheels = 7;
    switch (boss) {
        case 1:
            d.width = 318; d.height = 172;
            d.palette = {rgb(0xA3372B), rgb(0xF3C63A), rgb(0x34373C), rgb(0x9A9EA4), rgb(0x4E535B)};
            d.hull = HullShape::Slab; d.turret = TurretShape::Dome;
            d.turretCx = 118; d.turretWidth = 128; d.turretHeight = 56;
            d.treadLeft = 8; d.treadRight = 292; d.treadHeight = 54;
            d.barrelThickness = 16; d.star = true; d.skirt = true;
            break;
        case 2:
            d.width = 304; d.height = 190;
            d.palette = {rgb(0x565B64), rgb(0xF2C02E), rgb(0x2F3236), rgb(0x8D9197), rgb(0x42464D)};
            d.hull = HullShape::Boxy; d.turret = TurretShape::Round;
            d.turretCx = 150; d.turretWidth = 124; d.turretHeight = 64; d.turretCy = 76;
            d.treadLeft = 6; d.treadRight = 296; d.treadHeight = 56;
            d.barrelThickness = 14; d.stripes = true; d.spikes = true;
            break;
        case 3:
            d.width = 308; d.height = 180;
            d.palette = {rgb(0x6E7B36), rgb(0xE9E2B0), rgb(0x393B34), rgb(0x9FA38F), rgb(0x4B5040)};
            d.hull = HullShape::Stepped; d.turret = TurretShape::Box;
            d.turretCx = 170; d.turretWidth = 120; d.turretHeight = 58; d.turretCy = 76;
            d.treadLeft = 8; d.treadRight = 290; d.treadHeight = 52;
            d.barrelThickness = 11; d.camo = true; d.antenna = true;
            break;
        case 4:
            d.width = 364; d.height = 190;
            d.palette = {rgb(0x4E7096), rgb(0xE8ECF2), rgb(0x33373E), rgb(0x9AA3AE), rgb(0x49505A)};
            d.hull = HullShape::Wedge; d.turret = TurretShape::Wedge;
            d.mainGun = 1;
            d.turretCx = 200; d.turretWidth = 132; d.turretHeight = 60; d.turretCy = 50;
            d.treadLeft = 8; d.treadRight = 330; d.treadHeight = 58;
            d.barrelThickness = 14; d.star = true; d.skirt = true;
            break;
        default:
            d.width = 316; d.height = 172;
            d.palette = {rgb(0x5D3F7C), rgb(0xE85A4A), rgb(0x2D2A33), rgb(0x9590A0), rgb(0x45404F)};
            d.hull = HullShape::Rounded; d.turret = TurretShape::Tall;
            d.turretCx = 168; d.turretWidth = 124; d.turretHeight = 58;
            d.treadLeft = 8; d.treadRight = 292; d.treadHeight = 54;
            d.barrelThickness = 15; d.spikes = true; d.stripes = true;
            break;
    }
    return d;
}

}  // namespace

void addBossTanks(PackWriter& game) {
    for (int boss = 1; boss <= 5; ++boss) {
        TankDesign d = bossDesign(boss);
        Canvas canvas(d.width, d.height);
        drawTank(canvas.cr(), d);
        game.addImage("tanks/boss_" + std::to_string(boss), canvas);
    }
}

}  // namespace assetgen
