#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_screen.hpp"
#include "engine/assets/asset_pack.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/pool.hpp"
#include "engine/core/signal.hpp"
#include "model/game_model.hpp"
#include "shell/screen.hpp"

class EnemySpawner;
class DamageField;
class BackgroundGame;
class GameProgress;
class MainPanel;
class AllRanksWindow;
class YesNoRanks;
class UpgradeRank;
class RocketSkill;
namespace engine {
class Random;
}
class OptionsWindow;
class GameModel;
class Session;

// The battle screen: the hub through which every battle piece reaches the others. It owns, for its
// lifetime, the layers, the pools of short-lived battle objects, the hero entities and the pieces it makes.
class GameScreen : public Screen, public BattleScreen {
public:
    SB_COMPONENT_NAME(GameScreen)
    explicit GameScreen(Session& run);
    ~GameScreen() override;

    // Layers. gameLayer is the battle (everything that pauses while the hangar is open); the next seven lie
    // inside it, the last four above it and never pause.
    std::unique_ptr<engine::Entity> gameLayer;
    std::unique_ptr<engine::Entity> backLayer, scrapLayer, enemyLayer, rocketLayer, damageLayer, coinLayer,
        rankLayer;
    std::unique_ptr<engine::Entity> guiLayer, popLayer, tutorialLayer, fadeLayer;

    // Hero entities able to fight now, and enemy entities on the field now (neither owns).
    std::vector<engine::Entity*> heroes;
    std::vector<engine::Entity*> enemies;
    // Every hero entity made, in the order made; the screen owns them.
    std::vector<std::unique_ptr<engine::Entity>> heroEntities;

    bool isAngar = false;
    // Set when a promotion's commit or a loaded code replaces this screen: it only slides out from then on
    // (see leave).
    bool isLeaving = false;

    EnemySpawner* enemySpawner = nullptr;
    // Holds enemySpawner until the battle starts; gameLayer owns it from then on.
    std::unique_ptr<engine::Component> idleEnemySpawner;
    DamageField* textEffects = nullptr;
    // The entity of textEffects, in coinLayer.
    std::unique_ptr<engine::Entity> textEffectsEntity;
    BackgroundGame* backgroundManager = nullptr;
    // The entity of backgroundManager, in backLayer.
    std::unique_ptr<engine::Entity> backgroundEntity;
    // A black 1136 × 640 fill in an entity of its own, attached to fadeLayer only during a level change.
    std::unique_ptr<engine::Entity> fade;
    GameProgress* progressPanel = nullptr;
    // The entity of progressPanel, in gameLayer.
    std::unique_ptr<engine::Entity> progressEntity;
    // The mission and area caption's entity, in gameLayer.
    std::unique_ptr<engine::Entity> areaLabelEntity;
    // The bottom strip, which also holds the hangar view; its entity is in guiLayer.
    MainPanel* mainPanel = nullptr;
    std::unique_ptr<engine::Entity> mainPanelEntity;
    AllRanksWindow* allRanksPop = nullptr;
    YesNoRanks* yesNoRanksPop = nullptr;
    UpgradeRank* upgRank = nullptr;
    // The entities of the three windows, attached to popLayer only while shown.
    std::unique_ptr<engine::Entity> allRanksEntity, yesNoRanksEntity, upgRankEntity;
    // The options window of the hangar's gear, attached to popLayer only while shown.
    OptionsWindow* optionsPop = nullptr;
    std::unique_ptr<engine::Entity> optionsEntity;
    // The entity of the rank badge, in rankLayer.
    std::unique_ptr<engine::Entity> rankIconEntity;
    RocketSkill* rocketSkill = nullptr;
    // Holds rocketSkill while no barrage runs; rocketLayer owns it during one, and it hands itself back here.
    std::unique_ptr<engine::Component> idleRocketSkill;

    std::unique_ptr<engine::Pool<engine::Entity>> poolRepairSkill;
    std::unique_ptr<engine::Pool<engine::Entity>> poolFieldSkill;
    std::unique_ptr<engine::Pool<engine::Entity>> clickEffectPool;
    std::unique_ptr<engine::Pool<engine::Entity>> smallScraps;
    std::unique_ptr<engine::Entity> bigScrap;
    std::unique_ptr<engine::Entity> bigExplosion;

    // Services.
    void showSmallScrap(double x, double y) override;
    void showSmallExplosion(double x, double y) override;
    void showClickEffect(double x, double y, double w, double h) override;
    void showBigScrap(double x, double y) override;
    void showBigExplosion(double x, double y) override;
    void rocketSkillOn() override;
    void repairSkillOn() override;
    void fieldSkillOn() override;
    void showYesNoRanksPop() override;
    void showUpgradeRankPop() override;
    void showAllRanks();
    void showOptions() override;
    // Load of a save code in battle: the code's game replaces the one in play, and a new battle screen over it
    // slides in, as after a promotion. The message of a refused code, changing nothing.
    std::string loadSaveCode(std::string_view code);
    void onClickRankIcon();

    // The run this screen belongs to: its pack, events, scene stack and model.
    Session& session() const override { return run_; }
    // The run's model, which the widgets ask.
    GameModel& model() const override { return model_; }
    // The run's one seeded source of draws.
    engine::Random& random() const override;
    // The model the battle fights on: the run's, or after leave() this screen's copy.
    GameModel& battleModel() const override { return *battleModel_; }

    // What the battle's pieces ask of it.
    std::vector<engine::Entity*>& fightingHeroes() override { return heroes; }
    std::vector<engine::Entity*>& fieldEnemies() override { return enemies; }
    engine::Entity& layer(Layer which) override;
    engine::Pool<engine::Entity>& pool(Pool which) override;
    DamageField& damageTexts() override { return *textEffects; }
    void rocketSkillDone(std::unique_ptr<engine::Component> skill) override { idleRocketSkill = std::move(skill); }
    // What its panel, hangar and windows ask of it.
    bool isHangarShown() const override { return isAngar; }
    void showHangar(engine::Entity& hangar) override;
    void showBattle(engine::Entity& hangar) override;
    void addHero(std::size_t slot) override;
    double killsTowardBoss() const override;
    void promote(int healthPoints, int damagePoints, int critPoints) override;
    engine::Sprite& fadeSprite() override;
    void showFade(bool shown) override;
    void showNextBackground() override;
    // A promotion's commit or a loaded code: the outgoing screen goes on fighting and drawing under the slide
    // on `before`, a copy of the model as it was, hears the run's model no more, and takes no more presses.
    void leave(std::unique_ptr<GameModel> before);

    void onStart() override;

private:
    void playMoment(GameModel::Moment moment);

    Session& run_;
    // What the battle draws all the time, for the screen's life; the hangar's pages while it shows.
    engine::PageHold battlePages_;
    engine::PageHold hangarPages_;
    GameModel& model_;
    GameModel* battleModel_;
    std::unique_ptr<GameModel> outgoingModel_;
    engine::Connection bigScrapListener_;
    engine::Connection rankIconClick_;
    engine::Connection momentSounds_;
};
