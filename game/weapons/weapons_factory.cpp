/*
 * Builds gun entities from a table that ties a gun kind to its flash movie, playback speed and
 * sound. createGun looks up the row, assembles the entity and passes ownership to the caller, who
 * still has to attach it under a unit and call Gun::init, as the damage is 0 until then.
 */
#include "weapons/weapons_factory.hpp"

#include <string_view>

#include "effects/effects_factory.hpp"
#include "engine/assets/asset_pack.hpp"
#include "weapons/gun.hpp"

namespace {

// The flash, its speed and the sound of each kind of gun.
struct GunLook {
    tank_geometry::GunKind kind;
    std::string_view movie;
    double movieSpeed;
    std::string_view sound;
};

constexpr GunLook kGunLooks[] = {
    {tank_geometry::GunKind::Cannon, "gun", 1, "sounds/shoot"},
    {tank_geometry::GunKind::MachineGun, "machineGun", 5, "sounds/shoot_mashinegun"},
};

const GunLook& lookOf(tank_geometry::GunKind kind) {
    for (const GunLook& look : kGunLooks)
        if (look.kind == kind) return look;
    // Reached only by a kind without a row, which then gets the cannon's look and sound.
    return kGunLooks[0];
}

}  // namespace

std::unique_ptr<engine::Entity> WeaponsFactory::createGun(const engine::AssetPack& pack,
                                                          tank_geometry::GunKind kind, double fireRate,
                                                          double damagePercent, double x, double y) {
    const GunLook& look = lookOf(kind);
    auto gun = std::make_unique<engine::Entity>();
    gun->add<Gun>(pack.sound(look.sound), fireRate, damagePercent);
    auto movie = EffectsFactory::createEffect(pack, look.movie);
    movie->speed = look.movieSpeed;
    movie->setXY(x, y);
    // Gun::onStart looks up this sprite and connects to its loop signal, so the movie has to be in
    // the entity before the gun starts.
    gun->addComponent(std::move(movie));
    return gun;
}
