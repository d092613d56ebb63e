#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"

namespace engine {
class AssetPack;
}

class Battle;

// The floating texts of a battle: damage numbers, critical-hit badges and coin rewards, shown in the battle
// screen's coinLayer and drawn from three pools.
class DamageField : public engine::ComponentKindOf<DamageField> {
public:
    SB_COMPONENT_NAME(DamageField)
    explicit DamageField(Battle& game);

    Battle& game;
    // The angles, in degrees, that a critical-hit badge is turned by, one drawn at random.
    static constexpr std::array<double, 7> kCritBadgeAngles{-30, -20, -10, 0, 10, 20, 30};
    engine::Pool<engine::Entity> poolDamage;
    engine::Pool<engine::Entity> poolCoin;
    engine::Pool<engine::Entity> poolCrit;

    void showDamage(std::string_view text, double x, double y);
    void showCoin(std::string_view text, double x, double y);
    void showCrit(std::string_view text, double x, double y);

    static std::unique_ptr<engine::Entity> creatorDamage(const engine::AssetPack& pack);
    static std::unique_ptr<engine::Entity> creatorAwardCoin(const engine::AssetPack& pack);
    static std::unique_ptr<engine::Entity> creatorCrit(const engine::AssetPack& pack);

private:
    void showRising(engine::Pool<engine::Entity>& pool, std::string_view text, double x, double y);
};
