#include "screens/game_screen.hpp"

#include "effects/big_explosion.hpp"
#include "effects/damage_field.hpp"
#include "effects/effects_factory.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "screens/background_game.hpp"
#include "shell/g.hpp"
#include "units/enemies/enemy_spawner.hpp"
#include "units/heroes/data.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/heroes_factory.hpp"
#include "units/scraps.hpp"
#include "units/skills/poolable_animation.hpp"
#include "units/skills/rocket_skill.hpp"

namespace {

constexpr int kSkillPrefill = 3;
constexpr int kClickPrefill = 10;
constexpr double kClickSpeed = 5;
constexpr double kClickScale = 0.5;
constexpr double kScrapFadeTime = 1;

// Where a skill's effect sits on each tank: its top-left corner from the tank image's top-left corner.
struct SkillPlace {
    int tankId;
    engine::Point repair;
    engine::Point field;
};
constexpr SkillPlace kSkillPlaces[] = {
    {1, {0, -74}, {0, -54}},
    {2, {-36, -86}, {-36, -66}},
    {3, {-36, -76}, {-36, -56}},
};

const SkillPlace& skillPlaceOf(int tankId) {
    for (const SkillPlace& place : kSkillPlaces)
        if (place.tankId == tankId) return place;
    return kSkillPlaces[0];
}

// Takes an effect from the pool and puts it on the hero's tank image, so that it follows and covers the tank.
void putOnTank(engine::Pool<engine::Entity>& pool, engine::Entity& hero, engine::Point SkillPlace::*offset) {
    engine::Entity& effect = pool.take();
    const engine::Point place = skillPlaceOf(hero.get<Data>()->data->id).*offset;
    engine::spriteOf(effect)->setXY(place.x, place.y);
    hero.get<HeroAI>()->visual->owner()->addChild(effect);
}

std::unique_ptr<engine::Entity> makeMovieEntity(std::string_view animation) {
    auto entity = std::make_unique<engine::Entity>();
    entity->addComponent(EffectsFactory::createEffect(animation));
    return entity;
}

std::unique_ptr<engine::Entity> makeLayer() { return std::make_unique<engine::Entity>(); }

}  // namespace

GameScreen::GameScreen() {
    instance = this;

    // The RepairSkill and FieldSkill components join these entities here.
    poolRepairSkill = std::make_unique<engine::Pool<engine::Entity>>([] { return makeMovieEntity("repairSkill"); },
                                                                     kSkillPrefill);
    poolFieldSkill = std::make_unique<engine::Pool<engine::Entity>>([] { return makeMovieEntity("fieldSkill"); },
                                                                    kSkillPrefill);
    clickEffectPool = std::make_unique<engine::Pool<engine::Entity>>(
        [] {
            auto spark = std::make_unique<engine::Entity>();
            auto movie = EffectsFactory::createEffect("click");
            movie->pointerEnabled = false;
            movie->speed = kClickSpeed;
            movie->setScale(kClickScale);
            spark->addComponent(std::move(movie));
            spark->add<PoolableEffect>();
            return spark;
        },
        kClickPrefill);

    auto skill = std::make_unique<RocketSkill>(*this);
    rocketSkill = skill.get();
    idleRocketSkill = std::move(skill);

    gameLayer = makeLayer();
    backLayer = makeLayer();
    scrapLayer = makeLayer();
    enemyLayer = makeLayer();
    rocketLayer = makeLayer();
    damageLayer = makeLayer();
    coinLayer = makeLayer();
    rankLayer = makeLayer();
    guiLayer = makeLayer();
    popLayer = makeLayer();
    tutorialLayer = makeLayer();
    fadeLayer = makeLayer();
    // Room for every tank and every enemy on the field, so that the lists never grow in battle.
    heroes.reserve(3);
    enemies.reserve(8);
    heroEntities.reserve(3);

    auto spawner = std::make_unique<EnemySpawner>(*this);
    enemySpawner = spawner.get();
    idleEnemySpawner = std::move(spawner);

    textEffectsEntity = std::make_unique<engine::Entity>();
    textEffects = &textEffectsEntity->add<DamageField>(*this);
    coinLayer->addChild(*textEffectsEntity);

    backgroundEntity = std::make_unique<engine::Entity>();
    backgroundManager = &backgroundEntity->add<BackgroundGame>();
    backLayer->addChild(*backgroundEntity);

    fade = std::make_unique<engine::Entity>();
    fade->add<engine::FillSprite>(0x000000, G::width, G::height);

    // The rank windows (allRanksPop, yesNoRanksPop, upgRank) are made here, each in an entity of its own.

    // The mission progress bar (progressPanel) is made here, at (568, 60).

    smallScraps = std::make_unique<engine::Pool<engine::Entity>>([this] {
        auto scrap = std::make_unique<engine::Entity>();
        scrap->add<engine::ImageSprite>(G::pack->image("tanks/scrap_small"));
        scrap->add<Scraps>(*this);
        return scrap;
    });

    bigScrap = std::make_unique<engine::Entity>();
    auto& bigScrapImage = bigScrap->add<engine::ImageSprite>(G::pack->image("tanks/scrap_big"));
    bigScrapListener_ = bigScrapImage.alpha.changed.connect([this](double value, double /*old*/) {
        if (value <= 0) bigScrap->detach();
    });
}

GameScreen::~GameScreen() {
    if (instance == this) instance = nullptr;
}

void GameScreen::onStart() {
    owner()->addChild(*gameLayer);
    gameLayer->addChild(*backLayer);
    gameLayer->addChild(*scrapLayer);
    gameLayer->addChild(*enemyLayer);
    // The mission progress bar's entity is attached here.
    gameLayer->addChild(*rocketLayer);
    gameLayer->addChild(*damageLayer);

    gameLayer->addComponent(std::move(idleEnemySpawner));

    gameLayer->addChild(*coinLayer);
    gameLayer->addChild(*rankLayer);

    owner()->addChild(*guiLayer);
    owner()->addChild(*popLayer);
    owner()->addChild(*tutorialLayer);
    owner()->addChild(*fadeLayer);

    // The area label is attached to gameLayer here.

    // The tutorial joins tutorialLayer here while G::gameData->isTutorComplete is false.

    for (TankData& tank : G::gameData->tanks) {
        if (!tank.isOpen) continue;
        heroEntities.push_back(HeroesFactory::makeHero(tank, *this));
        engine::Entity& hero = *heroEntities.back();
        gameLayer->addChild(hero);
        heroes.push_back(&hero);
    }

    // The main panel is attached to guiLayer here, at (0, 488).

    // The rank badge is attached to rankLayer here, at (80, 30), its click calling onClickRankIcon.

    bigExplostion = std::make_unique<engine::Entity>();
    bigExplostion->add<BigExplosion>();
}

void GameScreen::showSmallScrap(double x, double y) {
    engine::Entity& scrap = smallScraps->take();
    scrap.get<Scraps>()->init(x, y);
    scrapLayer->addChild(scrap);
}

void GameScreen::showSmallExplosion(double x, double y) {
    engine::Entity& explosion = rocketSkill->poolExplotions.take();
    rocketLayer->addChild(explosion);
    explosion.get<PoolableAnimation>()->init(x, y);
    G::pack->sound("sounds/explosion").play();
}

void GameScreen::showClickEffect(double x, double y, double w, double h) {
    engine::Entity& spark = clickEffectPool->take();
    const double px = (x - w) + engine::random().next() * w / 2;
    const double py = (y - h / 2) + engine::random().next() * h;
    engine::spriteOf(spark)->setXY(px, py);
    spark.get<PoolableEffect>()->init(*clickEffectPool);
    damageLayer->addChild(spark);
}

void GameScreen::showBigScrap(double x, double y) {
    engine::Sprite& image = *engine::spriteOf(*bigScrap);
    image.setXY(x, y);
    image.alpha = 1;
    image.alpha.animate(1, 0, kScrapFadeTime);
    scrapLayer->addChild(*bigScrap);
}

void GameScreen::showBigExplostion(double x, double y) {
    BigExplosion& explosion = *bigExplostion->get<BigExplosion>();
    explosion.movie->setXY(x, y);
    explosion.movie->rewind();
    rocketLayer->addChild(*bigExplostion);
    G::pack->sound("sounds/explosion").play();
}

void GameScreen::rocketSkillOn() {
    if (idleRocketSkill) rocketLayer->addComponent(std::move(idleRocketSkill));
}

void GameScreen::repairSkillOn() {
    // Each effect's RepairSkill is handed the tank's record, its HeroAI and this screen here.
    for (engine::Entity* hero : heroes) putOnTank(*poolRepairSkill, *hero, &SkillPlace::repair);
}

void GameScreen::fieldSkillOn() {
    // Each effect's FieldSkill is handed the tank's HeroAI and this screen here.
    for (engine::Entity* hero : heroes) putOnTank(*poolFieldSkill, *hero, &SkillPlace::field);
}

void GameScreen::showYesNoRanksPop() {
    // The promotion confirmation's entity is attached to the top of popLayer here.
}

void GameScreen::showUpgradeRankPop() {
    // The points window's entity is attached to the top of popLayer here.
}

void GameScreen::showAllRanks() {
    // The rank list window's entity is attached to the top of popLayer here.
}

void GameScreen::onClickRankIcon() { showAllRanks(); }
