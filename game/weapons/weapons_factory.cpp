#include "weapons/weapons_factory.hpp"

#include "effects/effects_factory.hpp"
#include "weapons/gun.hpp"

std::unique_ptr<engine::Entity> WeaponsFactory::createGun(double fireRate, double damagePercent, double x,
                                                          double y, std::string_view movieName,
                                                          std::string_view soundPath) {
    auto gun = std::make_unique<engine::Entity>();
    gun->add<Gun>(fireRate, damagePercent, soundPath);
    auto movie = EffectsFactory::createEffect(movieName);
    movie->setXY(x, y);
    gun->addComponent(std::move(movie));
    return gun;
}
