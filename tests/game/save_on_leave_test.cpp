#include <gtest/gtest.h>

#include <memory>

#include "screens/game_screen.hpp"
#include "screens/menu_screen.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/screen_change.hpp"
#include "support/game_fixture.hpp"

namespace {

using SaveOnLeaveTest = GameFixture;

// The fixture's engine lives for the whole test binary and quits only once, so the close is its signal alone.
void closeTheWindow(engine::Engine& engine) { engine.quitting.emit(); }

// On the loading screen the store already holds everything the run has: a new game stays without a save.
TEST_F(SaveOnLeaveTest, NothingIsWrittenUntilTheLoadingScreenIsLeft) {
    showScreen(makeScreenScene(std::make_unique<PreloaderScreen>(session(), bootstrapPack(), SB_ASSET_DIR)));
    engine().setActive(false);
    closeTheWindow(engine());
    EXPECT_EQ(storage.commitCount(), 0);
    engine().setActive(true);

    showScreen(makeScreenScene(std::make_unique<MenuScreen>(session())));
    closeTheWindow(engine());
    EXPECT_EQ(model().harnessRecord().saveCount, 1);
}

TEST_F(SaveOnLeaveTest, EachLeaveSavesOnceAndTheNextStartHasWhatThePlayerHad) {
    showScreen(makeScreenScene(std::make_unique<GameScreen>(session())));
    frame();
    GameData& data = model().harnessRecord();
    data.money = 1234.5;
    data.tanks[1].isOpen = true;
    data.isTutorComplete = true;

    engine().setActive(false);  // the window loses focus: saved
    EXPECT_EQ(data.saveCount, 1);
    closeTheWindow(engine());  // then it is closed: the same leave, no second save
    EXPECT_EQ(data.saveCount, 1);
    engine().setActive(true);
    data.tanks[0].lvlDamage = 7;
    engine().setActive(false);  // back, then away again: saved again
    EXPECT_EQ(data.saveCount, 2);

    const GameData next(storage);
    EXPECT_EQ(next.money, 1234.5);
    EXPECT_TRUE(next.tanks[1].isOpen);
    EXPECT_TRUE(next.isTutorComplete);
    EXPECT_EQ(next.tanks[0].lvlDamage, 7);
}

}  // namespace
