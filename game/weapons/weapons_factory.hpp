#pragma once

#include <memory>

#include "engine/core/entity.hpp"
#include "units/tank_geometry.hpp"

namespace engine {
class AssetPack;
}

class WeaponsFactory {
public:
    // A gun entity: a Gun with its kind's sound, then its kind's flash movie ("gun" or "machineGun", played at
    // its kind's speed) with its top-left corner at (x, y) in the frame of the nearest ancestor sprite.
    static std::unique_ptr<engine::Entity> createGun(const engine::AssetPack& pack, tank_geometry::GunKind kind,
                                                     double fireRate, double damagePercent, double x, double y);
};
