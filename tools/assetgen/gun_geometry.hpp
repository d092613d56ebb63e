#pragma once

#include <cmath>
#include <vector>

#include "geometry.hpp"
#include "units/tank_geometry.hpp"

namespace assetgen {

using tank_geometry::GunKind;

inline Point flashOrigin(GunKind kind) {
    const tank_geometry::FlashFrame& f = tank_geometry::flashOf(kind);
    return {f.originX, f.originY};
}

// A gun as the game mounts it: its point in the image's own (file) space, and the rotation
// (degrees, clockwise) and scale set on its flash movie.
struct GunMount {
    GunKind kind;
    double x, y;
    double rotation = 0;
    double scale = 1;
};

struct Muzzle {
    Point tip;        // file pixel where the barrel ends and the flash begins
    Point direction;  // unit vector along the barrel, towards the tip
    double scale;     // the flash's scale: barrels are drawn thinner for smaller flashes
    GunKind kind;
};

inline Muzzle muzzleOf(const GunMount& g) {
    double a = g.rotation * M_PI / 180.0;
    Point o = flashOrigin(g.kind);
    Point rotated{o.x * std::cos(a) - o.y * std::sin(a), o.x * std::sin(a) + o.y * std::cos(a)};
    return {Point{g.x, g.y} + rotated * g.scale, {std::cos(a), std::sin(a)}, g.scale, g.kind};
}

// The guns of one owner in a table of the game's, in the game's mirrored frame, which is the file's own space.
template <std::size_t N>
std::vector<GunMount> gunsOf(const tank_geometry::GunSpec (&table)[N], int owner) {
    std::vector<GunMount> guns;
    for (const tank_geometry::GunSpec& g : table)
        if (g.owner == owner) guns.push_back({g.kind, g.x, g.y, g.rotation, g.scale});
    return guns;
}

template <std::size_t N>
const tank_geometry::Hull& hullOf(const tank_geometry::Hull (&table)[N], int owner) {
    for (const tank_geometry::Hull& h : table)
        if (h.owner == owner) return h;
    return table[0];
}

inline const tank_geometry::HeroSpec& heroSpec(int id) {
    for (const tank_geometry::HeroSpec& h : tank_geometry::kHeroes)
        if (h.id == id) return h;
    return tank_geometry::kHeroes[0];
}

// The shadow's centre in the tank image's file space; the tank's tracks rest on this line.
inline Point heroShadowCentre(const tank_geometry::HeroSpec& h) {
    return {tank_geometry::kShadowWidth / 2.0 - h.tankOffset + h.height / 2.0, static_cast<double>(h.height)};
}

// The hero's gun, given on the shadow, moved into the tank image as an ordinary mount.
inline GunMount heroGun(const tank_geometry::HeroSpec& h) {
    Point centre = heroShadowCentre(h);
    return {h.kind, centre.x + h.gunX, centre.y + h.gunY};
}

}  // namespace assetgen
