#include <string>

#include "generators.hpp"
#include "gun_geometry.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

TankDesign heroDesign(int id) {
    HeroLayout layout = heroLayout(id);
    TankDesign d;
    d.width = layout.width;
    d.height = layout.height;
    // The hero's gun is given on the shadow; moved into the image it becomes an ordinary mount.
    Muzzle m = heroMuzzle(layout);
    Point o = flashOrigin(m.kind);
    d.guns = {{m.kind, m.tip.x - o.x, m.tip.y - o.y}};
    Point centre = heroShadowCentre(layout);
    switch (id) {
        case 1:
            d.palette = {rgb(0x5DAA3C), rgb(0xF4C631)};
            d.treadLeft = centre.x - 92;
            d.treadRight = centre.x + 84;
            d.treadHeight = 36;
            d.wheels = 5;
            d.turretCx = centre.x - 12;
            d.turretWidth = 86;
            d.turretHeight = 42;
            d.turret = TurretShape::Dome;
            d.hull = HullShape::Slab;
            d.star = true;
            d.antenna = true;
            d.barrelThickness = 12;
            break;
        case 2:
            d.palette = {rgb(0x3F8FD6), rgb(0xF3F6FA)};
            d.treadLeft = centre.x - 76;
            d.treadRight = centre.x + 72;
            d.treadHeight = 32;
            d.wheels = 4;
            d.turretCx = centre.x - 6;
            d.turretWidth = 74;
            d.turretHeight = 38;
            d.turret = TurretShape::Wedge;
            d.hull = HullShape::Wedge;
            d.star = true;
            d.skirt = true;
            d.barrelThickness = 11;
            break;
        default:
            d.palette = {rgb(0xE0A53B), rgb(0x8A4F1C)};
            d.treadLeft = centre.x - 76;
            d.treadRight = centre.x + 72;
            d.treadHeight = 36;
            d.wheels = 5;
            d.turretCx = centre.x - 2;
            d.turretWidth = 78;
            d.turretHeight = 40;
            d.turret = TurretShape::Box;
            d.hull = HullShape::Stepped;
            d.stripes = true;
            d.antenna = true;
            break;
    }
    return d;
}

}  // namespace

Canvas drawHeroTank(int id) {
    TankDesign d = heroDesign(id);
    Canvas canvas(d.width, d.height);
    drawTank(canvas.cr(), d);
    return canvas;
}

Canvas silhouette(const Canvas& picture, Rgb colour, double alpha) {
    Canvas out(picture.width(), picture.height());
    out.paint(picture, 0, 0);
    cairo_t* cr = out.cr();
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColor(cr, colour, alpha);
    cairo_paint(cr);
    return out;
}

void addHeroTanks(PackWriter& game) {
    for (int id = 1; id <= 3; ++id) game.addImage("tanks/hero_" + std::to_string(id), drawHeroTank(id));

    Canvas shadow(kShadowWidth, kShadowHeight);
    cairo_t* cr = shadow.cr();
    ellipse(cr, kShadowWidth / 2.0, kShadowHeight / 2.0, kShadowWidth / 2.0 - 1, kShadowHeight / 2.0 - 1);
    fillRadial(cr, kShadowWidth / 2.0, kShadowHeight / 2.0, kShadowWidth / 2.0, {0, 0, 0}, {0, 0, 0}, 0.45, 0.0);
    cairo_new_path(cr);
    game.addImage("tanks/shadow_small", shadow);
}

}  // namespace assetgen
