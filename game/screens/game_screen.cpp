/*
 * Builds and runs the battle screen. The constructor makes the layers, pools and windows without
 * showing them, and onStart hangs the layers in drawing order and adds the heroes and panels.
 * During play the show and skill methods take pooled effects, or reuse single entities, and attach
 * them to a layer. The hangar trades places with the game layer, while the panel, windows,
 * tutorial and fade stay on the owner. Promotion and the loading of a code both use leave, which
 * ties this screen to a copy of the game as it was before the change, and then bring in a new
 * screen.
 */
#include "screens/game_screen.hpp"

#include "data/save_code.hpp"
#include "effects/big_explosion.hpp"
#include "effects/damage_field.hpp"
#include "effects/effects_factory.hpp"
#include "effects/poolable_effect.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/random.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/on_top_group.hpp"
#include "engine/runtime/engine.hpp"
#include "gui/area_label.hpp"
#include "gui/game_progress.hpp"
#include "gui/main_panel.hpp"
#include "gui/options_window.hpp"
#include "model/game_model.hpp"
#include "ranks/all_ranks_window.hpp"
#include "ranks/rank_icon.hpp"
#include "ranks/upgrade_rank.hpp"
#include "ranks/yes_no_ranks.hpp"
#include "screens/background_game.hpp"
#include "shell/load_save_code.hpp"
#include "shell/screen_change.hpp"
#include "shell/session.hpp"
#include "shell/stage.hpp"
#include "tutorial/tutorial_manager.hpp"
#include "units/enemies/enemy_spawner.hpp"
#include "units/heroes/hero_ai.hpp"
#include "units/heroes/heroes_factory.hpp"
#include "units/heroes/tank_record.hpp"
#include "units/scraps.hpp"
#include "units/skills/field_skill.hpp"
#include "units/skills/repair_skill.hpp"
#include "units/skills/rocket_skill.hpp"
#include "units/tank_geometry.hpp"

namespace {

constexpr int kSkillPrefill = 3;
constexpr int kClickPrefill = 10;
constexpr double kClickSpeed = 5;
constexpr double kClickScale = 0.5;
constexpr double kScrapFadeTime = 1;

using tank_geometry::SkillPlace;

// A tank id without a row gets the first row's offsets, so the result can be used without a check.
const SkillPlace& skillPlaceOf(int tankId) {
    for (const SkillPlace& place : tank_geometry::kSkillPlaces)
        if (place.tankId == tankId) return place;
    return tank_geometry::kSkillPlaces[0];
}

// Puts an effect taken from its pool on the hero's tank image, so that it follows and covers the tank.
void putOnTank(engine::Entity& effect, engine::Entity& hero, tank_geometry::Offset SkillPlace::*offset) {
    // The pointer to member picks the repair or the field offset from the tank's row. The offset
    // is in the tank image's space, since the effect becomes its child.
    const tank_geometry::Offset place = skillPlaceOf(hero.get<TankRecord>()->record().id).*offset;
    engine::spriteOf(effect)->setXY(place.x, place.y);
    hero.get<HeroAI>()->visual->owner()->addChild(effect);
}

// A skill effect: the skill's movie, then the skill itself.
template <class Skill>
std::unique_ptr<engine::Entity> makeSkillEntity(const engine::AssetPack& pack, std::string_view animation) {
    auto entity = std::make_unique<engine::Entity>();
    std::unique_ptr<engine::MovieSprite> movie = EffectsFactory::createEffect(pack, animation);
    // Above every tank, in one batch with the other tanks' effects.
    movie->drawOnTop = true;
    entity->addComponent(std::move(movie));
    entity->add<Skill>();
    return entity;
}

std::unique_ptr<engine::Entity> makeLayer() { return std::make_unique<engine::Entity>(); }

}  // namespace

// The run's model is reached in two ways: model_ stays with it, while battleModel_ can be turned
// to a copy when the screen is left.
GameScreen::GameScreen(Session& run)
    : run_(run),
      battlePages_(run.pack().hold({"backs", "battle", "big_explosion", "skills"})),
      model_(run.model),
      battleModel_(&run.model) {
    // The factory refers to the pack itself and not to the parameter `run`, because the pool may
    // call it after this constructor has returned.
    poolRepairSkill = std::make_unique<engine::Pool<engine::Entity>>(
        [&pack = run.pack()] { return makeSkillEntity<RepairSkill>(pack, "repairSkill"); }, kSkillPrefill);
    poolFieldSkill = std::make_unique<engine::Pool<engine::Entity>>(
        [&pack = run.pack()] { return makeSkillEntity<FieldSkill>(pack, "fieldSkill"); }, kSkillPrefill);
    clickEffectPool = std::make_unique<engine::Pool<engine::Entity>>(
        [&pack = run.pack()] {
            auto spark = std::make_unique<engine::Entity>();
            auto movie = EffectsFactory::createEffect(pack, "click");
            // The spark appears where the player is clicking, so it must not catch the next press.
            movie->pointerEnabled = false;
            movie->speed = kClickSpeed;
            movie->setScale(kClickScale);
            spark->addComponent(std::move(movie));
            spark->add<PoolableEffect>();
            return spark;
        },
        kClickPrefill);

    // The skill waits in idleRocketSkill until rocketSkillOn moves it to the rocket layer. The
    // move changes only the owner, so rocketSkill stays valid, and showSmallExplosion can use its
    // explosion pool before the skill is ever switched on.
    auto skill = std::make_unique<RocketSkill>(*this);
    rocketSkill = skill.get();
    idleRocketSkill = std::move(skill);

    gameLayer = makeLayer();
    gameLayer->add<engine::OnTopGroup>();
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

    // Made now, so that parts built below can already reach it through enemySpawner, but it joins
    // the game layer only in onStart.
    auto spawner = std::make_unique<EnemySpawner>(*this);
    enemySpawner = spawner.get();
    idleEnemySpawner = std::move(spawner);

    textEffectsEntity = std::make_unique<engine::Entity>();
    textEffects = &textEffectsEntity->add<DamageField>(*this);
    coinLayer->addChild(*textEffectsEntity);

    backgroundEntity = std::make_unique<engine::Entity>();
    backgroundManager = &backgroundEntity->add<BackgroundGame>(run_.pack(), model_);
    backLayer->addChild(*backgroundEntity);

    fade = std::make_unique<engine::Entity>();
    fade->add<engine::FillSprite>(0x000000, stage::width, stage::height);

    // Adding a window's component builds its content at once, and the show methods later only
    // attach the finished entity. The promotion offer therefore shows the rank that comes next at
    // this moment.
    allRanksEntity = std::make_unique<engine::Entity>();
    allRanksPop = &allRanksEntity->add<AllRanksWindow>(*this);
    yesNoRanksEntity = std::make_unique<engine::Entity>();
    yesNoRanksPop = &yesNoRanksEntity->add<YesNoRanks>(*this);
    upgRankEntity = std::make_unique<engine::Entity>();
    upgRank = &upgRankEntity->add<UpgradeRank>(*this);
    optionsEntity = std::make_unique<engine::Entity>();
    optionsPop = &optionsEntity->add<OptionsWindow>(run_);
    // A text that is not empty is the error; the window reaches this screen only through the
    // callback.
    optionsPop->load = [this](std::string_view code) { return loadSaveCode(code); };

    progressEntity = std::make_unique<engine::Entity>();
    progressPanel = &progressEntity->add<GameProgress>(*this, 568, 60);

    smallScraps = std::make_unique<engine::Pool<engine::Entity>>([this] {
        auto scrap = std::make_unique<engine::Entity>();
        scrap->add<engine::ImageSprite>(run_.pack().image("tanks/scrap_small"));
        scrap->add<Scraps>(*this);
        return scrap;
    });

    bigScrap = std::make_unique<engine::Entity>();
    auto& bigScrapImage = bigScrap->add<engine::ImageSprite>(run_.pack().image("tanks/scrap_big"));
    // The end of the fade started in showBigScrap is noticed here: when alpha reaches 0 the scrap
    // leaves its layer.
    bigScrapListener_ = bigScrapImage.alpha.changed.connect([this](double value, double /*old*/) {
        if (value <= 0) bigScrap->detach();
    });
}

// Defined here, where the types of the owned parts are complete, as their destruction requires.
GameScreen::~GameScreen() = default;

engine::Random& GameScreen::random() const { return run_.engine.random(); }

engine::Entity& GameScreen::layer(Layer which) {
    switch (which) {
        case Layer::Scraps:
            return *scrapLayer;
        case Layer::Enemies:
            return *enemyLayer;
        case Layer::Rockets:
            return *rocketLayer;
        case Layer::Sparks:
            return *damageLayer;
        case Layer::Texts:
            // Texts share the coin layer. Leaving the switch also gives the function a result on
            // every path.
            break;
    }
    return *coinLayer;
}

engine::Pool<engine::Entity>& GameScreen::pool(Pool which) {
    switch (which) {
        case Pool::RepairSkills:
            return *poolRepairSkill;
        case Pool::FieldSkills:
            return *poolFieldSkill;
        case Pool::SmallScraps:
            break;
    }
    return *smallScraps;
}

engine::Sprite& GameScreen::fadeSprite() { return *engine::spriteOf(*fade); }

// Leaves the opacity as it is; a caller sets that through fadeSprite.
void GameScreen::showFade(bool shown) {
    if (shown) {
        fadeLayer->addChild(*fade);
    } else {
        fade->detach();
    }
}

// Advances nothing itself: the model must already hold the new background, which changeBack reads.
void GameScreen::showNextBackground() { backgroundManager->changeBack(); }

void GameScreen::showHangar(engine::Entity& hangar) {
    isAngar = true;
    // Held before the hangar is attached and released in showBattle only after it is detached, so
    // its pages are held as long as it is on screen.
    hangarPages_ = run_.pack().hold({"hangar"});
    // The battle's layers, the heroes and the spawner all hang on this one entity, so a single
    // call takes the whole battle off.
    gameLayer->detach();
    // First, so that the panel, the windows, the tutorial and the fade are drawn over the hangar.
    owner()->addChild(hangar, false);
}

void GameScreen::showBattle(engine::Entity& hangar) {
    isAngar = false;
    hangar.detach();
    // As with the hangar, false puts the layer before its siblings, so the battle returns below
    // the panel and the windows.
    owner()->addChild(*gameLayer, false);
    hangarPages_.reset();
}

// Does for one slot what onStart does for each open tank. The hero goes to the end of both lists,
// whatever its slot number.
void GameScreen::addHero(std::size_t slot) {
    heroEntities.push_back(HeroesFactory::makeHero(slot, *this));
    engine::Entity& hero = *heroEntities.back();
    gameLayer->addChild(hero);
    heroes.push_back(&hero);
}

double GameScreen::killsTowardBoss() const { return enemySpawner ? enemySpawner->getNumKillEnemies() : 0; }

void GameScreen::promote(int healthPoints, int damagePoints, int critPoints) {
    // The copy is of the game before the promotion; this screen still hears the promotion itself.
    std::unique_ptr<GameModel> before = model_.detachedCopy();
    model_.promote(healthPoints, damagePoints, critPoints);
    leave(std::move(before));
    // Comes after the model's promotion, because the new screen reads the rank and the tanks from
    // the run's model while it is built.
    changeScreen(run_, std::make_unique<GameScreen>(run_));
}

void GameScreen::onStart() {
    // Children are drawn in the order they are added. The scenery therefore lies lowest, the
    // progress display is above the enemies but below the rockets, and the heroes, added further
    // down, stand over all these layers.
    owner()->addChild(*gameLayer);
    gameLayer->addChild(*backLayer);
    gameLayer->addChild(*scrapLayer);
    gameLayer->addChild(*enemyLayer);
    gameLayer->addChild(*progressEntity);
    gameLayer->addChild(*rocketLayer);
    gameLayer->addChild(*damageLayer);

    // The game layer owns the spawner from here on and idleEnemySpawner is left empty, so this
    // step works only once.
    gameLayer->addComponent(std::move(idleEnemySpawner));

    gameLayer->addChild(*coinLayer);
    gameLayer->addChild(*rankLayer);

    // These four go on the owner and not on the game layer, so they stay when the hangar takes the
    // battle's place.
    owner()->addChild(*guiLayer);
    owner()->addChild(*popLayer);
    owner()->addChild(*tutorialLayer);
    owner()->addChild(*fadeLayer);

    areaLabelEntity = std::make_unique<engine::Entity>();
    areaLabelEntity->add<AreaLabel>(run_.pack(), model_);
    gameLayer->addChild(*areaLabelEntity);

    if (!model_.data().isTutorComplete) tutorialLayer->add<TutorialManager>(run_);

    // The connection is kept so that leave can cut it; otherwise the old and the new screen would
    // both play the sound of the same moment.
    momentSounds_ = model_.moments.connect([this](GameModel::Moment moment) { playMoment(moment); });

    for (std::size_t slot = 0; slot < model_.data().tanks.size(); ++slot) {
        // Closed tanks leave no gap in the lists, so an index into heroes is not a slot: with
        // slots 0 and 2 open, the tank of slot 2 is heroes[1].
        if (!model_.tank(slot).isOpen) continue;
        heroEntities.push_back(HeroesFactory::makeHero(slot, *this));
        engine::Entity& hero = *heroEntities.back();
        gameLayer->addChild(hero);
        heroes.push_back(&hero);
    }

    mainPanelEntity = std::make_unique<engine::Entity>();
    mainPanel = &mainPanelEntity->add<MainPanel>(0, 488, *this);
    guiLayer->addChild(*mainPanelEntity);

    rankIconEntity = std::make_unique<engine::Entity>();
    auto& rankIcon = rankIconEntity->add<RankIcon>(run_.pack(), model_);
    rankIcon.setXY(80, 30);
    rankIconClick_ = rankIcon.eventClick.connect([this] { onClickRankIcon(); });
    rankLayer->addChild(*rankIconEntity);

    // One explosion serves the whole battle and stays off the tree until showBigExplosion attaches
    // it.
    bigExplosion = std::make_unique<engine::Entity>();
    bigExplosion->add<BigExplosion>(run_.pack());
}

void GameScreen::showSmallScrap(double x, double y) {
    engine::Entity& scrap = smallScraps->take();
    scrap.get<Scraps>()->init(x, y);
    scrapLayer->addChild(scrap);
}

void GameScreen::showSmallExplosion(double x, double y) {
    engine::Entity& explosion = rocketSkill->poolExplosions.take();
    rocketLayer->addChild(explosion);
    explosion.get<PoolableEffect>()->init(x, y);
    run_.pack().sound("sounds/explosion").play();
}

void GameScreen::showClickEffect(double x, double y, double w, double h) {
    engine::Entity& spark = clickEffectPool->take();
    // For draws from 0 to 1 the spark lands between x - w and x - w / 2, and within h / 2 of y.
    // With x = 200, w = 80 and a draw of 0.5, px is 120 + 20 = 140; with y = 100, h = 40 and a
    // draw of 0.25, py is 80 + 10 = 90.
    const double px = (x - w) + random().next() * w / 2;
    const double py = (y - h / 2) + random().next() * h;
    engine::spriteOf(spark)->setXY(px, py);
    spark.get<PoolableEffect>()->init(*clickEffectPool);
    damageLayer->addChild(spark);
}

void GameScreen::showBigScrap(double x, double y) {
    engine::Sprite& image = *engine::spriteOf(*bigScrap);
    image.setXY(x, y);
    // The one scrap is reused and its alpha stands at 0 after a finished fade. Setting it to 1
    // does not trigger the listener's detach; only the end of the new fade does.
    image.alpha = 1;
    image.alpha.animate(1, 0, kScrapFadeTime);
    scrapLayer->addChild(*bigScrap);
}

void GameScreen::showBigExplosion(double x, double y) {
    BigExplosion& explosion = *bigExplosion->get<BigExplosion>();
    explosion.movie->setXY(x, y);
    // The same movie plays each time and must start again from its beginning. A call during a
    // running explosion moves it to the new place and restarts it.
    explosion.movie->rewind();
    rocketLayer->addChild(*bigExplosion);
    run_.pack().sound("sounds/explosion").play();
}

void GameScreen::rocketSkillOn() {
    // The move empties the idle pointer, so a call while the skill is already on the layer does
    // nothing.
    if (idleRocketSkill) rocketLayer->addComponent(std::move(idleRocketSkill));
}

void GameScreen::repairSkillOn() {
    for (engine::Entity* hero : heroes) {
        engine::Entity& effect = poolRepairSkill->take();
        // Each effect is bound to one hero's record and AI, so three heroes take three effects
        // from the pool.
        effect.get<RepairSkill>()->init(*hero->get<TankRecord>(), *hero->get<HeroAI>(), *this);
        putOnTank(effect, *hero, &SkillPlace::repair);
    }
}

void GameScreen::fieldSkillOn() {
    for (engine::Entity* hero : heroes) {
        engine::Entity& effect = poolFieldSkill->take();
        effect.get<FieldSkill>()->init(*hero->get<HeroAI>(), *this);
        putOnTank(effect, *hero, &SkillPlace::field);
    }
}

void GameScreen::showYesNoRanksPop() { popLayer->addChild(*yesNoRanksEntity); }

void GameScreen::showUpgradeRankPop() { popLayer->addChild(*upgRankEntity); }

void GameScreen::showAllRanks() { popLayer->addChild(*allRanksEntity); }

void GameScreen::onClickRankIcon() { showAllRanks(); }

void GameScreen::showOptions() { optionsPop->open(*popLayer); }

std::string GameScreen::loadSaveCode(std::string_view code) {
    // A code that cannot be decoded ends here with its error and the battle goes on untouched,
    // since nothing has been left or loaded yet.
    if (const save_code::Decoded decoded = save_code::decode(code); !decoded.error.empty()) return decoded.error;
    // This battle must not fight on with the record it had while the other game is loaded.
    leave(model_.detachedCopy());
    // The leading :: names the free function; without it the name would find this method.
    const std::string error = ::loadSaveCode(run_, code);
    // The screen changes whatever the load returned, because leave has already cut this one off
    // from the run's model.
    changeScreen(run_, std::make_unique<GameScreen>(run_));
    return error;
}

void GameScreen::playMoment(GameModel::Moment moment) {
    // Indexed by the moment's numeric value, so the order must match the enumerators and a new
    // moment needs an entry: value 2 plays the boss arrival.
    constexpr const char* kSounds[] = {"sounds/coins", "sounds/purchase", "sounds/boss_arrival",
                                       "sounds/area_cleared", "sounds/promotion"};
    run_.pack().sound(kSounds[static_cast<int>(moment)]).play();
}

void GameScreen::leave(std::unique_ptr<GameModel> before) {
    // A second call must not replace outgoingModel_, because battleModel_ points into it and the
    // old copy would be destroyed.
    if (isLeaving) return;
    isLeaving = true;
    outgoingModel_ = std::move(before);
    // From here on, whatever reads the battle through this pointer sees the game as it was, not
    // the changes to the run's model.
    battleModel_ = outgoingModel_.get();
    // The next screen hears the run's model from now on.
    momentSounds_.disconnect();
    // The fade takes every press even while transparent; during a level change it is up already.
    if (!fade->parent()) {
        // Reset only if the fade is not up yet, so a level change that is half dark does not jump
        // back to clear.
        engine::spriteOf(*fade)->alpha = 0;
        fadeLayer->addChild(*fade);
    }
}
