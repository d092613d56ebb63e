/*
 * Checks looking up on-screen elements by name: a lookup gives a window position with an empty
 * error, or a text that starts with the name and says why the element can't be pressed. The first
 * test takes one button through shown, hidden and covered; the second tries the garage's purchase
 * buttons with no money.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_fixture.hpp"
#include "gui/button.hpp"
#include "gui/main_panel.hpp"
#include "qa/named_elements.hpp"

namespace {

class Names : public BattleFixture {
protected:
    std::string why(const char* name) { return qa::locateElement(*main, name).error; }
};

TEST_F(Names, AnElementIsShownOnlyOnTheTreeVisibleAndOnTop) {
    startBattle();
    const qa::ElementSpot garage = qa::locateElement(*main, "garage");
    EXPECT_EQ(garage.error, "");
    EXPECT_NEAR(garage.window.x, 42, 1e-9);
    EXPECT_NEAR(garage.window.y, 572, 1e-9);
    EXPECT_EQ(why("back"), "back: not on the screen");

    Button& button = *game().mainPanel->garageBtn;
    button.normalSprite.visible = false;
    EXPECT_EQ(why("garage"), "garage: hidden");
    button.normalSprite.visible = true;

    // A window's dimming takes every press beneath it.
    game().showYesNoRanksPop();
    frame();
    EXPECT_EQ(why("yes"), "");
    const std::string covered = why("garage");
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves open
    // which entity covers the button.
    EXPECT_EQ(covered.rfind("garage: covered at (42, 572) by entity ", 0), 0u) << covered;
    EXPECT_NE(covered.find("(fill)"), std::string::npos) << covered;
    EXPECT_EQ(qa::tapElement(*main, "garage"), covered);
    EXPECT_FALSE(game().mainPanel->isGarage) << "nothing was pressed";
}

TEST_F(Names, APriceTooDearIsTheInactiveButtonAndALockedTankHasOnlyItsBuyButton) {
    model().harnessRecord().money = 0;
    startBattle();
    tap("garage");
    frame();
    EXPECT_EQ(why("tank2.buy"), "");
    EXPECT_EQ(why("tank2.damage"), "tank2.damage: not on the screen");
    const int level = model().harnessRecord().tanks[0].lvlDamage;
    tap("tank1.damage");
    frame();
    EXPECT_EQ(model().harnessRecord().tanks[0].lvlDamage, level);
    // One click is the garage tap, the other tank1.damage: the inactive button still sounds,
    // though the level stays put.
    EXPECT_EQ(soundPaths(), std::vector<std::string>({"sounds/btn_click", "sounds/btn_click"}));
}

}  // namespace
