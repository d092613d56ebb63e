#include "units/enemies/enemies_factory.hpp"

#include <span>
#include <string>
#include <utility>

#include "engine/assets/asset_pack.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/movie_sprite.hpp"
#include "gui/progress_bar.hpp"
#include "shell/g.hpp"
#include "units/enemies/click_hurt.hpp"
#include "units/enemies/enemy.hpp"
#include "weapons/weapons_factory.hpp"

namespace {

// One gun of an enemy type or a boss. Positions are in the owner's mirrored image frame: x counts to the left
// from the image's right edge. Rotation and scale go on the gun's movie.
struct GunSpec {
    int owner;
    const char* movie;
    double interval;
    engine::Point position;
    double damagePercent = 1;
    double rotation = 0;
    double scale = 1;
};

constexpr GunSpec kEnemyGuns[] = {
    {1, "machineGun", 2, {120, -4}},
    {2, "gun", 1.5, {100, -40}},
    {2, "gun", 1.7, {100, -16}},
    {3, "gun", 1.4, {116, -35}},
    {4, "gun", 1.4, {116, -25}},
    {5, "gun", 1.4, {92, -30}},
    {6, "gun", 1.4, {110, -4}},
    {7, "gun", 1.4, {40, -40}},
    {8, "gun", 1.4, {94, -30}},
    {9, "gun", 1.4, {84, -26}},
    {10, "machineGun", 2, {95, -2}},
    {11, "gun", 1.4, {110, -40}},
};

constexpr GunSpec kBossGuns[] = {
    {1, "gun", 2, {130, -8}, 20, 0, 1},
    {1, "gun", 1.6, {250, 62}, 10, -30, 0.6},
    {1, "gun", 1.6, {190, 62}, 10, -30, 0.6},
    {1, "machineGun", 1, {94, -10}, 10, 0, 1},
    {2, "gun", 2.8, {130, -18}, 25, -30, 1.5},
    {2, "gun", 1.6, {120, 70}, 12, 0, 0.6},
    {2, "gun", 1.8, {230, 50}, 12, -30, 0.6},
    {2, "gun", 1.8, {200, 50}, 12, -30, 0.6},
    {3, "gun", 1.6, {200, 0}, 18, -30, 1},
    {3, "gun", 1.6, {170, 0}, 18, -30, 1},
    {3, "gun", 1.6, {140, 0}, 18, -30, 1},
    {4, "gun", 1.4, {160, -10}, 15, 0, 0.5},
    {4, "gun", 2.4, {260, -30}, 15, -15, 1},
    {4, "gun", 2.4, {220, -30}, 10, -15, 1},
    {4, "machineGun", 1, {284, 85}, 10, 0, 1},
    {5, "gun", 2, {230, -16}, 30, 0, 1},
    {5, "gun", 1.4, {188, -6}, 10, -30, 0.5},
    {5, "gun", 1.4, {164, 40}, 10, -30, 0.5},
};

// The sound and the flash speed that go with each gun movie.
struct GunKind {
    std::string_view movie;
    const char* sound;
    double movieSpeed;
};

constexpr GunKind kGunKinds[] = {
    {"gun", "sounds/shoot", 1},
    {"machineGun", "sounds/shoot_mashinegun", 5},
};

const GunKind& gunKind(std::string_view movie) {
    for (const GunKind& kind : kGunKinds)
        if (kind.movie == movie) return kind;
    return kGunKinds[0];
}

std::vector<std::unique_ptr<engine::Entity>> makeGuns(std::span<const GunSpec> table, int owner) {
    std::vector<std::unique_ptr<engine::Entity>> guns;
    for (const GunSpec& spec : table) {
        if (spec.owner != owner) continue;
        const GunKind& kind = gunKind(spec.movie);
        auto gun = WeaponsFactory::createGun(spec.interval, spec.damagePercent, spec.position.x, spec.position.y,
                                             spec.movie, kind.sound);
        auto& movie = *gun->get<engine::MovieSprite>();
        movie.speed = kind.movieSpeed;
        movie.rotation = spec.rotation;
        movie.setScale(spec.scale);
        guns.push_back(std::move(gun));
    }
    return guns;
}

std::vector<engine::Entity*> borrow(const std::vector<std::unique_ptr<engine::Entity>>& entities) {
    std::vector<engine::Entity*> raw;
    raw.reserve(entities.size());
    for (const auto& e : entities) raw.push_back(e.get());
    return raw;
}

// Tanks face left: the image is mirrored about its top-left corner, so its position is its right edge.
engine::ImageSprite& addMirroredImage(engine::Entity& entity, std::string_view path) {
    auto sprite = EnemiesFactory::getSprite(path);
    sprite->scaleX = -1;
    auto& ref = *sprite;
    entity.addComponent(std::move(sprite));
    return ref;
}

std::unique_ptr<ProgressBar> makeBar(std::string_view back, std::string_view front, const engine::ImageSprite& image,
                                     engine::AnimatedFloat& percent) {
    return std::make_unique<ProgressBar>(EnemiesFactory::getSprite(back), EnemiesFactory::getSprite(front),
                                         image.naturalWidth() / 2, image.naturalHeight(), percent);
}

}  // namespace

std::unique_ptr<engine::ImageSprite> EnemiesFactory::getSprite(std::string_view path) {
    return std::make_unique<engine::ImageSprite>(G::pack->image(path));
}

std::vector<std::unique_ptr<engine::Entity>> EnemiesFactory::getWeapons(int type) {
    return makeGuns(kEnemyGuns, type);
}

std::vector<std::unique_ptr<engine::Entity>> EnemiesFactory::getBossWeapons(int boss) {
    return makeGuns(kBossGuns, boss);
}

EnemyBundle EnemiesFactory::createEnemy(int type) {
    EnemyBundle made;
    made.entity = std::make_unique<engine::Entity>();
    made.children = getWeapons(type);
    engine::Entity& entity = *made.entity;

    auto& image = addMirroredImage(entity, "tanks/tank_" + std::to_string(type));
    auto enemy = std::make_unique<Enemy>(borrow(made.children));
    entity.addComponent(makeBar("gui/bars/hp_4", "gui/bars/hp_3", image, enemy->percentHealth));
    entity.addComponent(std::move(enemy));
    entity.add<ClickHurt>();
    for (auto& gun : made.children) entity.addChild(*gun);
    return made;
}

EnemyBundle EnemiesFactory::createBoss(int boss) {
    EnemyBundle made;
    made.entity = std::make_unique<engine::Entity>();
    engine::Entity& entity = *made.entity;

    auto& image = addMirroredImage(entity, "tanks/boss_" + std::to_string(boss));
    auto guns = getBossWeapons(boss);
    auto& enemy = entity.add<Enemy>(borrow(guns));
    enemy.isBoss = true;
    entity.add<ClickHurt>();

    auto barEntity = std::make_unique<engine::Entity>();
    barEntity->addComponent(makeBar("gui/boss/hp_back", "gui/boss/hp_front", image, enemy.percentHealth));
    entity.addChild(*barEntity);
    made.children.push_back(std::move(barEntity));
    for (auto& gun : guns) {
        entity.addChild(*gun);
        made.children.push_back(std::move(gun));
    }
    return made;
}
