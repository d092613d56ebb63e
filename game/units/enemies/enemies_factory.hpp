#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/entity.hpp"
#include "engine/display/image_sprite.hpp"

namespace engine {
class AssetPack;
}

// An enemy or boss entity with the child entities it owns (its guns, a boss's bar entity). The children are
// declared first so that they outlive the entity whose Enemy points at them.
struct EnemyBundle {
    std::vector<std::unique_ptr<engine::Entity>> children;
    std::unique_ptr<engine::Entity> entity;
};

// Builds the eleven enemy types and the five bosses with their guns.
class EnemiesFactory {
public:
    // Type 1 to 11.
    static EnemyBundle createEnemy(const engine::AssetPack& pack, int type);
    // Boss 1 to 5.
    static EnemyBundle createBoss(const engine::AssetPack& pack, int boss);
    static std::unique_ptr<engine::ImageSprite> getSprite(const engine::AssetPack& pack, std::string_view path);
    // New gun entities of a type or a boss, in table order; none for an unknown number.
    static std::vector<std::unique_ptr<engine::Entity>> getWeapons(const engine::AssetPack& pack, int type);
    static std::vector<std::unique_ptr<engine::Entity>> getBossWeapons(const engine::AssetPack& pack, int boss);
};
