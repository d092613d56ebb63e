#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/director.hpp"
#include "gui/area_label.hpp"
#include "mortal.hpp"
#include "screens/game_screen.hpp"
#include "shell/screen_change.hpp"
#include "support/game_fixture.hpp"

namespace {

// A second run beside the fixture's, in the same process: an engine, a store, advertisements and a pack of
// its own.
struct OtherRun {
    engine::HeadlessPlatform platform{stage::width, stage::height};
    engine::Engine engine{platform};
    std::unique_ptr<engine::AssetPack> pack = engine::AssetLoader::loadNow(engine, SB_ASSET_DIR, "game");
    engine::MemoryStorage store;
    engine::CountingAdService ads;
    Main main{engine, store, &ads};

    OtherRun() { main.session->lendPack(*pack); }
    Session& session() { return *main.session; }
};

using testsupport::Mortal;

std::string areaCaption(GameScreen& battle) { return battle.areaLabelEntity->get<AreaLabel>()->text.text(); }

using TwoRuns = GameFixture;

TEST_F(TwoRuns, ShareNothing) {
    OtherRun other;
    int otherEvents = 0;
    TutorialEvents& heard = other.session().events;
    engine::Connection counted[] = {heard.eventHurtEnemy.connect([&] { ++otherEvents; }),
                                    heard.eventSkillOn.connect([&] { ++otherEvents; }),
                                    heard.eventEnterAngar.connect([&] { ++otherEvents; }),
                                    heard.eventUpgradeTank.connect([&] { ++otherEvents; }),
                                    heard.eventBackToGame.connect([&] { ++otherEvents; })};

    showScreen(makeScreenScene(std::make_unique<GameScreen>(session())));
    other.session().director.unwindToScene(makeScreenScene(std::make_unique<GameScreen>(other.session())));
    frame();
    other.engine.frame(kFrame);

    // This run buys, kills a boss, changes area (which saves), and its player acts.
    model().harnessRecord().money = 5000;
    ASSERT_TRUE(model().buyTank(1));
    model().killBoss();
    model().changeArea();
    TutorialEvents& events = session().events;
    for (engine::Signal<>* event : {&events.eventHurtEnemy, &events.eventSkillOn, &events.eventEnterAngar,
                                    &events.eventUpgradeTank, &events.eventBackToGame})
        event->emit();
    // Draws made here shift nothing there.
    engine().random().reseed(9);
    other.engine.random().reseed(9);
    for (int i = 0; i < 10; ++i) engine().random().next();
    EXPECT_EQ(other.engine.random().next(), engine::Random(9).next());
    frame();
    other.engine.frame(kFrame);

    const GameData& untouched = other.session().model.data();
    EXPECT_EQ(untouched.money, 0);
    EXPECT_EQ(untouched.level, 1);
    EXPECT_FALSE(untouched.tanks[1].isOpen);
    EXPECT_FALSE(other.store.getBool("isExistSave", false));
    EXPECT_TRUE(storage.getBool("isExistSave", false));
    EXPECT_EQ(other.ads.requests(), 0);
    EXPECT_EQ(ads.requests(), 1);
    EXPECT_EQ(otherEvents, 0);
    EXPECT_EQ(areaCaption(*battle()), "MISSION 1 / AREA 2");
    EXPECT_EQ(areaCaption(*qa::topBattle(other.main)), "MISSION 1 / AREA 1");

    // What this run lets go of between frames (a removed component, a replaced screen) waits for this run's
    // next frame: the other run's frames destroy none of it.
    bool componentGone = false, screenGone = false;
    engine::Entity& field = *battle()->owner();
    field.add<Mortal>(componentGone);
    field.remove<Mortal>();
    battle()->areaLabelEntity->add<Mortal>(screenGone);
    showScreen(makeScreenScene(std::make_unique<GameScreen>(session())));
    other.engine.frame(kFrame);
    EXPECT_FALSE(componentGone);
    EXPECT_FALSE(screenGone);
    frame();
    EXPECT_TRUE(componentGone);
    EXPECT_TRUE(screenGone);

    // Taking this run down leaves the other one playing.
    main.reset();
    other.engine.frame(kFrame);
    EXPECT_NE(qa::topBattle(other.main), nullptr);
}

}  // namespace
