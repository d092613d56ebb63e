#pragma once

#include <cmath>
#include <vector>

#include "geometry.hpp"

namespace assetgen {

enum class GunKind { Cannon, MachineGun };

// A flash movie is drawn with its frames' top-left corner at its gun's point, so the fire starts at
// a fixed origin inside the frame and every barrel's muzzle is drawn at gun point + origin. The
// origins sit well inside the frames because the game's gun points lie close to the tanks' centres.
constexpr Point kCannonFlashOrigin{70, 64};
constexpr int kCannonFlashWidth = 200;
constexpr int kCannonFlashHeight = 128;
constexpr Point kMachineGunFlashOrigin{60, 30};
constexpr int kMachineGunFlashWidth = 140;
constexpr int kMachineGunFlashHeight = 60;

inline Point flashOrigin(GunKind kind) {
    return kind == GunKind::Cannon ? kCannonFlashOrigin : kMachineGunFlashOrigin;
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

// Enemy guns per type 1..11, in the game's mirrored frame, which is the file's own space.
inline std::vector<GunMount> enemyGuns(int type) {
    using K = GunKind;
    switch (type) {
        case 1: return {{K::MachineGun, 120, -4}};
        case 2: return {{K::Cannon, 100, -40}, {K::Cannon, 100, -16}};
        case 3: return {{K::Cannon, 116, -35}};
        case 4: return {{K::Cannon, 116, -25}};
        case 5: return {{K::Cannon, 92, -30}};
        case 6: return {{K::Cannon, 110, -4}};
        case 7: return {{K::Cannon, 40, -40}};
        case 8: return {{K::Cannon, 94, -30}};
        case 9: return {{K::Cannon, 84, -26}};
        case 10: return {{K::MachineGun, 95, -2}};
        case 11: return {{K::Cannon, 110, -40}};
        default: return {};
    }
}

inline std::vector<GunMount> bossGuns(int boss) {
    using K = GunKind;
    switch (boss) {
        case 1: return {{K::Cannon, 130, -8, 0, 1}, {K::Cannon, 250, 62, -30, 0.6}, {K::Cannon, 190, 62, -30, 0.6},
                        {K::MachineGun, 94, -10, 0, 1}};
        case 2: return {{K::Cannon, 130, -18, -30, 1.5}, {K::Cannon, 120, 70, 0, 0.6}, {K::Cannon, 230, 50, -30, 0.6},
                        {K::Cannon, 200, 50, -30, 0.6}};
        case 3: return {{K::Cannon, 200, 0, -30, 1}, {K::Cannon, 170, 0, -30, 1}, {K::Cannon, 140, 0, -30, 1}};
        case 4: return {{K::Cannon, 160, -10, 0, 0.5}, {K::Cannon, 260, -30, -15, 1}, {K::Cannon, 220, -30, -15, 1},
                        {K::MachineGun, 284, 85, 0, 1}};
        case 5: return {{K::Cannon, 230, -16, 0, 1}, {K::Cannon, 188, -6, -30, 0.5}, {K::Cannon, 164, 40, -30, 0.5}};
        default: return {};
    }
}

// Player tanks stand on a shared shadow; the game places the tank image with its anchor at (half
// its height, its height), at (offset, half the shadow's height) from the shadow's top-left corner,
// and gives each gun's point relative to the shadow's centre.
constexpr int kShadowWidth = 200;
constexpr int kShadowHeight = 44;

struct HeroLayout {
    int width, height;  // the tank image
    double offset;      // the tank's offset on its shadow
    GunMount gun;       // gun point relative to the shadow's centre
};

inline HeroLayout heroLayout(int id) {
    switch (id) {
        case 1: return {224, 110, 36, {GunKind::Cannon, 30, -126}};
        case 2: return {180, 98, 60, {GunKind::Cannon, 12, -134}};
        default: return {184, 108, 70, {GunKind::MachineGun, 30, -108}};
    }
}

// The shadow's centre in the tank image's file space; the tank's tracks rest on this line.
inline Point heroShadowCentre(const HeroLayout& l) {
    return {kShadowWidth / 2.0 - l.offset + l.height / 2.0, static_cast<double>(l.height)};
}

inline Muzzle heroMuzzle(const HeroLayout& l) {
    Muzzle m = muzzleOf(l.gun);
    m.tip = m.tip + heroShadowCentre(l);
    return m;
}

}  // namespace assetgen
