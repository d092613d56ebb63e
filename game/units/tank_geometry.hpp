#pragma once

// Every tank's and gun's geometry in one place: the game mounts its guns from these rows, the asset
// generator draws each tank into its box with every barrel ending where its flash starts, and the tests
// hold the generated pictures to the same rows. Plain numbers only: the generator builds without the engine.

namespace tank_geometry {

enum class GunKind { Cannon, MachineGun };

// A flash movie's frames are drawn with their top-left corner at the gun's point; the fire starts at the
// origin inside the frame, so a barrel's muzzle lies at gun point + origin, turned and scaled with the movie.
struct FlashFrame {
    double originX, originY;
    int width, height;
};

constexpr FlashFrame kCannonFlash{70, 64, 200, 128};
constexpr FlashFrame kMachineGunFlash{60, 30, 140, 60};

constexpr const FlashFrame& flashOf(GunKind kind) {
    return kind == GunKind::Cannon ? kCannonFlash : kMachineGunFlash;
}

// One gun of an enemy type or a boss. Points are in the owner's mirrored image frame, which is the image
// file's own space; rotation (degrees, clockwise) and scale go on the gun's flash movie.
struct GunSpec {
    int owner;
    GunKind kind;
    double interval;
    double x, y;
    double damagePercent = 1;
    double rotation = 0;
    double scale = 1;
};

constexpr GunKind kCannon = GunKind::Cannon, kMachineGun = GunKind::MachineGun;

// owner, kind, interval, point x and y, damage percent, rotation, scale
constexpr GunSpec kEnemyGuns[] = {
    {1, kMachineGun, 2, 120, -4}, {2, kCannon, 1.5, 100, -40},  {2, kCannon, 1.7, 100, -16},
    {3, kCannon, 1.4, 116, -35},  {4, kCannon, 1.4, 116, -25},  {5, kCannon, 1.4, 92, -30},
    {6, kCannon, 1.4, 110, -4},   {7, kCannon, 1.4, 40, -40},   {8, kCannon, 1.4, 94, -30},
    {9, kCannon, 1.4, 84, -26},   {10, kMachineGun, 2, 95, -2}, {11, kCannon, 1.4, 110, -40},
};

constexpr GunSpec kBossGuns[] = {
    {1, kCannon, 2, 130, -8, 20, 0, 1},        {1, kCannon, 1.6, 250, 62, 10, -30, 0.6},
    {1, kCannon, 1.6, 190, 62, 10, -30, 0.6},  {1, kMachineGun, 1, 94, -10, 10, 0, 1},
    {2, kCannon, 2.8, 130, -18, 25, -30, 1.5}, {2, kCannon, 1.6, 120, 70, 12, 0, 0.6},
    {2, kCannon, 1.8, 230, 50, 12, -30, 0.6},  {2, kCannon, 1.8, 200, 50, 12, -30, 0.6},
    {3, kCannon, 1.6, 200, 0, 18, -30, 1},     {3, kCannon, 1.6, 170, 0, 18, -30, 1},
    {3, kCannon, 1.6, 140, 0, 18, -30, 1},     {4, kCannon, 1.4, 160, -10, 15, 0, 0.5},
    {4, kCannon, 2.4, 260, -30, 15, -15, 1},   {4, kCannon, 2.4, 220, -30, 10, -15, 1},
    {4, kMachineGun, 1, 284, 85, 10, 0, 1},    {5, kCannon, 2, 230, -16, 30, 0, 1},
    {5, kCannon, 1.4, 188, -6, 10, -30, 0.5},  {5, kCannon, 1.4, 164, 40, 10, -30, 0.5},
};

// The box of a tank image: its natural size, which the game anchors and mirrors by.
struct Hull {
    int owner;
    int width, height;
};

constexpr Hull kEnemyHulls[] = {
    {1, 186, 96}, {2, 176, 106}, {3, 192, 100}, {4, 192, 106}, {5, 168, 100},  {6, 186, 108},
    {7, 116, 90}, {8, 170, 100}, {9, 160, 100}, {10, 161, 96}, {11, 186, 110},
};

constexpr Hull kBossHulls[] = {{1, 318, 172}, {2, 304, 190}, {3, 308, 180}, {4, 364, 190}, {5, 316, 172}};

// Player tanks stand on a shared shadow: the tank image, anchored at (half its height, its height), sits at
// (tankOffset, half the shadow's height) from the shadow's top-left corner, so its tracks rest on the
// shadow's centre line; the gun's point is measured from the shadow's centre.
constexpr int kShadowWidth = 200;
constexpr int kShadowHeight = 44;

struct HeroSpec {
    int id;
    int width, height;  // the tank image
    double tankOffset;
    GunKind kind;
    double interval;
    double gunX, gunY;
};

// id, image width and height, tank offset, kind, interval, gun point x and y
constexpr HeroSpec kHeroes[] = {
    {1, 224, 110, 36, kCannon, 3, 30, -126},
    {2, 180, 98, 60, kCannon, 1.5, 12, -134},
    {3, 184, 108, 70, kMachineGun, 1.5, 30, -108},
};

// Where a skill's effect sits on each hero tank: its frame's top-left corner from the tank image's top-left
// corner. The generator draws the field's bubble to hold every tank as it sits here.
struct Offset {
    double x, y;
};
struct SkillPlace {
    int tankId;
    Offset repair;
    Offset field;
};
constexpr SkillPlace kSkillPlaces[] = {
    {1, {0, -74}, {0, -54}},
    {2, {-36, -86}, {-36, -66}},
    {3, {-36, -76}, {-36, -56}},
};

}  // namespace tank_geometry
