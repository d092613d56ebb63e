/*
 * Builds a player tank's entity tree from its record in the model and the geometry row for its id.
 * The hero entity carries the logic, the record and the bar; under it hang the shadow, which holds
 * the tank image and the gear, and the gun. Children are attached by reference, then their
 * ownership passes to HeroAI's parts, so the whole tree lives as long as the hero.
 */
#include "units/heroes/heroes_factory.hpp"

#include <string_view>

#include "battle/battle.hpp"
#include "effects/effects_factory.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/display/image_sprite.hpp"
#include "gui/progress_bar.hpp"
#include "shell/session.hpp"
#include "units/heroes/gear_effect.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/tank_record.hpp"
#include "units/tank_geometry.hpp"
#include "weapons/gun.hpp"
#include "weapons/weapons_factory.hpp"

namespace {

constexpr engine::Point kGearPlace{40, -80};
constexpr double kBarBelow = 20;

// An id without a row gets the first hero's geometry, so the result is always a valid reference.
const tank_geometry::HeroSpec& specOf(int id) {
    for (const tank_geometry::HeroSpec& spec : tank_geometry::kHeroes)
        if (spec.id == id) return spec;
    return tank_geometry::kHeroes[0];
}

std::unique_ptr<engine::ImageSprite> image(const engine::AssetPack& pack, std::string_view path) {
    return std::make_unique<engine::ImageSprite>(pack.image(path));
}

}  // namespace

std::unique_ptr<engine::Entity> HeroesFactory::makeHero(std::size_t slot, Battle& game) {
    const TankData& data = game.battleModel().tank(slot);
    const engine::AssetPack& pack = game.session().pack();
    const tank_geometry::HeroSpec& spec = specOf(data.id);

    auto shadow = std::make_unique<engine::Entity>();
    auto& shadowImage = shadow->add<engine::ImageSprite>(pack.image("tanks/shadow_small"));
    shadowImage.centerAnchor();
    shadowImage.setXY(data.x, data.y);

    // The tank's anchor is (half its height, its height), as the tank art is laid out for.
    auto tank = std::make_unique<engine::Entity>();
    auto& tankImage = tank->add<engine::ImageSprite>(pack.image(data.img));
    tankImage.setAnchor(tankImage.naturalHeight() / 2, tankImage.naturalHeight());
    // Relative to the shadow, the parent, whose origin is its centre: the tank's bottom edge rests
    // on the shadow's lower edge.
    tankImage.setXY(spec.tankOffset, shadowImage.naturalHeight() / 2);
    shadow->addChild(*tank);

    auto hero = std::make_unique<engine::Entity>();
    auto& unit = hero->add<HeroAI>(game, tankImage);
    // Its constructor already enters the tank into battle through the model, which needs game and
    // slot to be usable here.
    hero->add<TankRecord>(game, slot);
    // The bar belongs to the hero entity and not to the shadow, so it takes field coordinates, 20
    // below the tank's place.
    hero->add<ProgressBar>(image(pack, "gui/bars/hp_4"), image(pack, "gui/bars/hp_3"), data.x, data.y + kBarBelow,
                           unit.percentHealth);

    auto gearFrames = EffectsFactory::createEffect(pack, "gear");
    gearFrames->setXY(kGearPlace.x, kGearPlace.y);
    auto gearMovie = std::make_unique<engine::Entity>();
    gearMovie->addComponent(std::move(gearFrames));
    auto gear = std::make_unique<engine::Entity>();
    // The movie is handed to GearEffect and not added as a child here, so no gear shows until a
    // repair.
    gear->add<GearEffect>(unit, std::move(gearMovie));
    shadow->addChild(*gear);

    // The damage share can be 0 because HeroAI::fire ignores the amount passed to it and asks the
    // model. The place is in field coordinates, as the gun hangs under the hero.
    auto gun =
        WeaponsFactory::createGun(pack, spec.kind, spec.interval, 0, data.x + spec.gunX, data.y + spec.gunY);

    hero->addChild(*shadow);
    hero->addChild(*gun);
    // Only the owners move; the entities keep their addresses, so the links made by addChild and
    // the reference to tankImage in HeroAI still hold.
    unit.parts.push_back(std::move(shadow));
    unit.parts.push_back(std::move(tank));
    unit.parts.push_back(std::move(gear));
    unit.parts.push_back(std::move(gun));
    return hero;
}
