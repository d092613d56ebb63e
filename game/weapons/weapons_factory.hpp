#pragma once

#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"

class WeaponsFactory {
public:
    // A gun entity: a Gun, then the named flash movie with its top-left corner at (x, y) in the frame of the
    // nearest ancestor sprite. Whoever makes a machine gun sets its movie's speed.
    static std::unique_ptr<engine::Entity> createGun(double fireRate, double damagePercent, double x,
                                                     double y, std::string_view movieName,
                                                     std::string_view soundPath);
};
