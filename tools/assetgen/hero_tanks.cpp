/*
 * Draws the three player tanks and the shadow they share. A tank's look is fixed here, while its
 * size and gun come from the game's table; heroDesign joins the two into one TankDesign, and
 * drawHeroTank paints that on a canvas of the wanted scale. addHeroTanks stores the results in the
 * pack.
 */
#include <cmath>
#include <string>

#include "generators.hpp"
#include "gun_geometry.hpp"
#include "pack_writer.hpp"
#include "tank_design.hpp"

namespace assetgen {

namespace {

// The three player tanks. Their tracks and turrets are placed from the shadow's centre, where the game
// stands them; their boxes and guns come from the game's table.
struct HeroLook {
    // Holds the looks only: heroDesign fills in the width, height, guns, tracks and turret
    // position.
    TankDesign design;
    double treadLeft, treadRight, turretCx;  // from the shadow's centre
};

// Indexed by hero id minus one, so the order here must follow the ids in the game's table.
const HeroLook kHeroLooks[] = {
    {{.palette = {rgb(0x5DAA3C), rgb(0xF4C631)},
      .hull = HullShape::Slab,
      .turret = TurretShape::Dome,
      .treadHeight = 36,
      .wheels = 5,
      .turretWidth = 86,
      .turretHeight = 42,
      .barrelThickness = 12,
      .star = true,
      .antenna = true},
     -92,
     84,
     -12},
    {{.palette = {rgb(0x3F8FD6), rgb(0xF3F6FA)},
      .hull = HullShape::Wedge,
      .turret = TurretShape::Wedge,
      .treadHeight = 32,
      .wheels = 4,
      .turretWidth = 74,
      .turretHeight = 38,
      .barrelThickness = 11,
      .star = true,
      .skirt = true},
     -76,
     72,
     -6},
    {{.palette = {rgb(0xE0A53B), rgb(0x8A4F1C)},
      .hull = HullShape::Stepped,
      .turret = TurretShape::Box,
      .treadHeight = 36,
      .wheels = 5,
      .turretWidth = 78,
      .turretHeight = 40,
      .antenna = true,
      .stripes = true},
     -76,
     72,
     -2},
};

TankDesign heroDesign(int id) {
    // heroSpec answers an unknown id with the table's first hero, so the look is picked by
    // spec.id, not id, to keep size and look from the same tank.
    const tank_geometry::HeroSpec& spec = heroSpec(id);
    const HeroLook& look = kHeroLooks[spec.id - 1];
    TankDesign d = look.design;
    d.width = spec.width;
    d.height = spec.height;
    d.guns = {heroGun(spec)};
    Point centre = heroShadowCentre(spec);
    // With the shadow's centre at x 100, the first look's tracks would run from 8 to 184 and its
    // turret would sit at 88.
    d.treadLeft = centre.x + look.treadLeft;
    d.treadRight = centre.x + look.treadRight;
    d.turretCx = centre.x + look.turretCx;
    return d;
}

}  // namespace

Canvas drawHeroTank(int id, double scale) {
    TankDesign d = heroDesign(id);
    // Rounded up so that a fractional size keeps its last row and column: 101 px at scale 0.5
    // gives 51.
    Canvas canvas(static_cast<int>(std::ceil(d.width * scale)), static_cast<int>(std::ceil(d.height * scale)));
    // Drawn at the size it is shown, so that a large icon stays sharp.
    cairo_scale(canvas.cr(), scale, scale);
    drawTank(canvas.cr(), d, "tanks/hero_" + std::to_string(id));
    return canvas;
}

Canvas silhouette(const Canvas& picture, Rgb colour, double alpha) {
    Canvas out(picture.width(), picture.height());
    out.paint(picture, 0, 0);
    cairo_t* cr = out.cr();
    // ATOP keeps the alpha already on the canvas: clear pixels stay clear and soft edges stay
    // soft. The alpha argument only sets how far the colour replaces the picture's own.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColor(cr, colour, alpha);
    cairo_paint(cr);
    return out;
}

void addHeroTanks(PackWriter& game) {
    for (int id = 1; id <= 3; ++id) game.addImage("tanks/hero_" + std::to_string(id), drawHeroTank(id));

    Canvas shadow(tank_geometry::kShadowWidth, tank_geometry::kShadowHeight);
    cairo_t* cr = shadow.cr();
    // One pixel inside the canvas on each side, so that the shadow does not touch its frame.
    ellipse(cr, tank_geometry::kShadowWidth / 2.0, tank_geometry::kShadowHeight / 2.0,
            tank_geometry::kShadowWidth / 2.0 - 1, tank_geometry::kShadowHeight / 2.0 - 1);
    fillRadial(cr, tank_geometry::kShadowWidth / 2.0, tank_geometry::kShadowHeight / 2.0,
               tank_geometry::kShadowWidth / 2.0, {0, 0, 0}, {0, 0, 0}, 0.45, 0.0);
    cairo_new_path(cr);
    game.addImage("tanks/shadow_small", shadow);
}

}  // namespace assetgen
