/*
 * Assembles enemy and boss entities from numbered tank images and the gun tables. Each build makes
 * a mirrored image, an Enemy that holds raw pointers to its guns, a health bar fed by that Enemy's
 * percentHealth, and a ClickHurt for taps. The guns, and for a boss the bar's entity, are attached
 * as children by reference while the returned bundle owns them, so the bundle must be kept as long
 * as the entity is in use.
 */
#include "units/enemies/enemies_factory.hpp"

#include <span>
#include <string>
#include <utility>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/movie_sprite.hpp"
#include "gui/progress_bar.hpp"
#include "units/enemies/click_hurt.hpp"
#include "units/enemies/enemy.hpp"
#include "units/tank_geometry.hpp"
#include "weapons/weapons_factory.hpp"

namespace {

// Scans the whole table and skips other owners' rows, so the rows of one owner need not stand
// together.
std::vector<std::unique_ptr<engine::Entity>> makeGuns(const engine::AssetPack& pack,
                                                      std::span<const tank_geometry::GunSpec> table, int owner) {
    std::vector<std::unique_ptr<engine::Entity>> guns;
    for (const tank_geometry::GunSpec& spec : table) {
        if (spec.owner != owner) continue;
        auto gun = WeaponsFactory::createGun(pack, spec.kind, spec.interval, spec.damagePercent, spec.x, spec.y);
        auto& movie = *gun->get<engine::MovieSprite>();
        movie.rotation = spec.rotation;
        movie.setScale(spec.scale);
        guns.push_back(std::move(gun));
    }
    return guns;
}

// The pointers stay valid when the unique_ptrs later move to another vector, as in createBoss,
// because the entities themselves stay where they are on the heap.
std::vector<engine::Entity*> borrow(const std::vector<std::unique_ptr<engine::Entity>>& entities) {
    std::vector<engine::Entity*> raw;
    raw.reserve(entities.size());
    for (const auto& e : entities) raw.push_back(e.get());
    return raw;
}

// Tanks face left: the image is mirrored about its top-left corner, so its position is its right edge.
engine::ImageSprite& addMirroredImage(const engine::AssetPack& pack, engine::Entity& entity,
                                      std::string_view path) {
    auto sprite = EnemiesFactory::getSprite(pack, path);
    sprite->scaleX = -1;
    // Taken before the move leaves sprite null; the callers read the image's size through this
    // reference.
    auto& ref = *sprite;
    entity.addComponent(std::move(sprite));
    return ref;
}

// Places the bar at half the image's width and at its full height: a 200 by 120 image gives (100,
// 120).
std::unique_ptr<ProgressBar> makeBar(const engine::AssetPack& pack, std::string_view back, std::string_view front,
                                     const engine::ImageSprite& image, engine::AnimatedFloat& percent) {
    return std::make_unique<ProgressBar>(EnemiesFactory::getSprite(pack, back),
                                         EnemiesFactory::getSprite(pack, front), image.naturalWidth() / 2,
                                         image.naturalHeight(), percent);
}

}  // namespace

std::unique_ptr<engine::ImageSprite> EnemiesFactory::getSprite(const engine::AssetPack& pack,
                                                               std::string_view path) {
    return std::make_unique<engine::ImageSprite>(pack.image(path));
}

std::vector<std::unique_ptr<engine::Entity>> EnemiesFactory::getWeapons(const engine::AssetPack& pack, int type) {
    return makeGuns(pack, tank_geometry::kEnemyGuns, type);
}

std::vector<std::unique_ptr<engine::Entity>> EnemiesFactory::getBossWeapons(const engine::AssetPack& pack,
                                                                            int boss) {
    return makeGuns(pack, tank_geometry::kBossGuns, boss);
}

EnemyBundle EnemiesFactory::createEnemy(const engine::AssetPack& pack, int type) {
    EnemyBundle made;
    made.entity = std::make_unique<engine::Entity>();
    made.children = getWeapons(pack, type);
    engine::Entity& entity = *made.entity;

    auto& image = addMirroredImage(pack, entity, "tanks/tank_" + std::to_string(type));
    auto enemy = std::make_unique<Enemy>(borrow(made.children));
    // The bar must be built before the next line, where the move leaves enemy null. The move
    // changes only the owner, so percentHealth keeps its address.
    entity.addComponent(makeBar(pack, "gui/bars/hp_4", "gui/bars/hp_3", image, enemy->percentHealth));
    entity.addComponent(std::move(enemy));
    entity.add<ClickHurt>();
    for (auto& gun : made.children) entity.addChild(*gun);
    return made;
}

EnemyBundle EnemiesFactory::createBoss(const engine::AssetPack& pack, int boss) {
    EnemyBundle made;
    made.entity = std::make_unique<engine::Entity>();
    engine::Entity& entity = *made.entity;

    auto& image = addMirroredImage(pack, entity, "tanks/boss_" + std::to_string(boss));
    auto guns = getBossWeapons(pack, boss);
    auto& enemy = entity.add<Enemy>(borrow(guns));
    // Makes Enemy::setDamage use the big scrap and explosion with the boss offsets.
    enemy.isBoss = true;
    entity.add<ClickHurt>();

    // A boss's bar sits on a child entity of its own, attached before the guns, so that entity has
    // to be kept in the bundle as well.
    auto barEntity = std::make_unique<engine::Entity>();
    barEntity->addComponent(makeBar(pack, "gui/boss/hp_back", "gui/boss/hp_front", image, enemy.percentHealth));
    entity.addChild(*barEntity);
    made.children.push_back(std::move(barEntity));
    for (auto& gun : guns) {
        entity.addChild(*gun);
        made.children.push_back(std::move(gun));
    }
    return made;
}
