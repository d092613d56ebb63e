/*
 * Tests the control strip of the battle screen: the garage and back buttons, the three skills, the
 * rank button, the sound switch and the coin counter, together with the area label and the boss
 * bar. A test usually prepares the saved record, starts a battle, acts by a press, a tap on a
 * named element or a direct call, then runs frames and looks at the result. Much of what is
 * visible is judged by parentage: a part that is not shown is detached from its parent and kept
 * for later. The labels and button states follow the record when a frame runs, so changes to the
 * record are followed by a frame before they are checked.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "angar/angar.hpp"
#include "angar/panels/unlock_panel.hpp"
#include "angar/panels/upgrade_panel.hpp"
#include "battle_fixture.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "gui/area_label.hpp"
#include "gui/button.hpp"
#include "gui/game_progress.hpp"
#include "gui/main_panel.hpp"
#include "gui/money_win.hpp"
#include "gui/progress_bar.hpp"
#include "gui/skill_button.hpp"
#include "gui/text_button.hpp"
#include "qa/battle_dump.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace {

// The garage button and the back button share one stage point: the strip's top-left corner is at (0, 488).
constexpr engine::Point kGarage{42, 572};

// Starts from a record with the tutorial finished and logs three session events by name, so a test
// can compare the whole sequence, including events that must not occur.
class Panel : public BattleFixture {
protected:
    // Runs before the test body, so the flag is already set when startBattle builds the screen.
    Panel() { model().harnessRecord().isTutorComplete = true; }

    // Looked up afresh at each call, so after a second startBattle it gives the new screen's
    // panel. References taken from it earlier still belong to the old one.
    MainPanel& panel() { return *game().mainPanel; }
    void pressAt(engine::Point at) { press(at.x, at.y); }

    // A skill can be pressed while its active button hangs directly under the skill's own entity.
    static bool isReady(const SkillButton& skill) { return skill.btnEntity->parent() == skill.owner(); }
    // Locked means the lock image is attached to the inactive button. A skill that is cooling down
    // is neither ready nor locked, so the two checks are not opposites.
    static bool isLocked(const SkillButton& skill) {
        return skill.lockImage.owner()->parent() == skill.deactiveBtn.owner();
    }
    static bool shownIn(const engine::Entity& part, const engine::Entity& parent) {
        return part.parent() == &parent;
    }

    // Every event of the tutorial, by name, in the order emitted.
    std::vector<std::string> events;

private:
    // The handlers write to the events list, which is declared before the connections. It is
    // therefore constructed before the first of them and destroyed after the last.
    engine::Connection enter_ = session().events.eventEnterAngar.connect([this] { events.push_back("enter"); });
    engine::Connection back_ = session().events.eventBackToGame.connect([this] { events.push_back("back"); });
    engine::Connection skill_ = session().events.eventSkillOn.connect([this] { events.push_back("skill"); });
};

TEST_F(Panel, TheStripHoldsItsPartsInOrderWithTheGarageButtonAndNoRankButton) {
    startBattle();
    const engine::Entity& strip = *panel().backEntity;
    EXPECT_EQ(strip.parent(), panel().owner());
    EXPECT_EQ(panel().owner()->parent(), game().guiLayer.get());
    EXPECT_EQ(panel().back.assetName(), "gui/main_1");
    EXPECT_EQ(panel().back.x.get(), 0);
    EXPECT_EQ(panel().back.y.get(), 488);

    std::vector<std::string> parts;
    // Children come in drawing order. The skill entities have no sprite of their own and are
    // recognised by their component, and anything else without a sprite would show as "?" and fail
    // the comparison.
    for (const engine::Entity* part : children(strip)) {
        const engine::Sprite* sprite = engine::spriteOf(*part);
        parts.push_back(sprite ? sprite->assetName() : part->get<SkillButton>() ? "skill" : "?");
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"gui/main_1", "skill", "skill", "skill", "gui/button_angar",
                                               "gui/button_mute", "gui/money_window", "gui/button_sound"}));
    // The first child is the same picture as the strip's left half, flipped and placed at 1136,
    // the stage's width, to form the right half.
    const engine::Sprite& mirror = spriteOf(*children(strip).front());
    EXPECT_EQ(mirror.scaleX.get(), -1);
    EXPECT_EQ(mirror.x.get(), 1136);
    const auto skills = children(strip);
    EXPECT_EQ(skills[1]->get<SkillButton>(), panel().repairSkillBtn);
    EXPECT_EQ(skills[2]->get<SkillButton>(), panel().rocketsSkillBtn);
    EXPECT_EQ(skills[3]->get<SkillButton>(), panel().protectSkillBtn);
    EXPECT_EQ(panel().garageBtn->normalSprite.scaleX.get(), -1);
    // The rank button exists from the start but is detached until a promotion is possible.
    EXPECT_EQ(panel().rankButton->owner()->parent(), nullptr);
    EXPECT_EQ(engine::spriteOf(*panel().rankButton->owner()->firstChild())->assetName(), "gui/attention");
    // The mark lies over the button, so it must ignore the pointer or it would take the presses
    // meant for the button.
    EXPECT_FALSE(engine::spriteOf(*panel().rankButton->owner()->firstChild())->pointerEnabled);
}

TEST_F(Panel, TwoPressesOnTheGarageButtonGoToTheHangarAndStraightBack) {
    GameScreen& screen = startBattle();
    pressAt(kGarage);
    frame();
    EXPECT_TRUE(panel().isGarage);
    EXPECT_TRUE(screen.isAngar);
    // The hangar becomes the lowest child, where the battle layer was. The battle layer is only
    // detached, and the second press puts the same one back.
    EXPECT_EQ(screen.owner()->firstChild(), panel().angarEntity.get());
    EXPECT_EQ(screen.gameLayer->parent(), nullptr);
    EXPECT_EQ(panel().garageButtonEntity->parent(), nullptr);
    EXPECT_EQ(panel().backButtonEntity->parent(), panel().backEntity.get());
    // The panel stays drawn over the hangar.
    EXPECT_EQ(screen.guiLayer->parent(), screen.owner());

    pressAt(kGarage);
    frame();
    EXPECT_FALSE(panel().isGarage);
    EXPECT_FALSE(screen.isAngar);
    EXPECT_EQ(screen.owner()->firstChild(), screen.gameLayer.get());
    EXPECT_EQ(panel().angarEntity->parent(), nullptr);
    EXPECT_EQ(panel().garageButtonEntity->parent(), panel().backEntity.get());
    EXPECT_EQ(panel().backButtonEntity->parent(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "back"}));
    // Each came back from its press at its mirrored rest scale.
    EXPECT_EQ(panel().garageBtn->normalSprite.scaleX.get(), -1);
    EXPECT_EQ(panel().backBtn->normalSprite.scaleX.get(), -1);

    // Called again in the mode they lead to, they do nothing.
    panel().onClickBack();
    // The battle is already showing, so this call adds no event. Of the two garage calls that
    // follow, the first enters the hangar and the second is ignored, which leaves three events in
    // all.
    EXPECT_EQ(events.size(), 2U);
    panel().onClickGarage();
    panel().onClickGarage();
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "back", "enter"}));
}

TEST_F(Panel, PressesOnTheStripDoNotReachTheBattleBeneath) {
    startBattle();
    // Reaching down behind the strip's top edge at y 488.
    Enemy& enemy = placeEnemy(1e6, 1100, 440);
    frame();
    int taps = 0;
    // The connection is held in a local so that the count covers both presses.
    const engine::Connection counting = session().events.eventHurtEnemy.connect([&] { ++taps; });
    // y 470 is above the strip's edge and y 520 below it, at the same x, so the strip is what
    // makes the difference between the two presses.
    pressAt({1000, 470});
    EXPECT_EQ(taps, 1);
    // Read after the first press, so the damage that press did is not mistaken for an effect of
    // the second.
    const double health = enemy.health.toDouble();
    pressAt({1000, 520});
    frame();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(enemy.health, health);
}

// However many coins the counter shows, a press at each button's centre reaches that button: the counter is
// drawn over its neighbours but shrinks into its frame and takes no presses.
TEST_F(Panel, EveryButtonTakesItsPressAtAnyAmountOfCoins) {
    // With every tank open the three skills are unlocked and their active buttons are on the stage
    // to be hit. Set before the battle starts.
    for (TankData& tank : model().harnessRecord().tanks) tank.isOpen = true;
    startBattle();
    const struct {
        const char* name;
        const engine::Entity* button;
    } buttons[] = {
        {"garage", panel().garageButtonEntity.get()},
        {"repair", panel().repairSkillBtn->btnEntity.get()},
        {"field", panel().protectSkillBtn->btnEntity.get()},
        {"rockets", panel().rocketsSkillBtn->btnEntity.get()},
        {"sound", panel().soundButton->owner()},
    };
    // Runs from 1e30 up to an exponent of a quadrillion, far past the range of a double, to get
    // counter texts of different lengths.
    const Amount amounts[] = {1e30,
                              1e39,
                              1e42,
                              1e54,
                              1e69,
                              1e100,
                              Amount::scientific(1, 400),
                              Amount::scientific(8.8, 1'000'000'000'000'000)};
    for (const Amount& money : amounts) {
        model().harnessRecord().money = money;
        frame();
        const engine::TextSprite& counter = panel().moneyWindow->text;
        SCOPED_TRACE(counter.text());
        // Bounds the text by the picture behind it, so a long amount cannot spread over the
        // neighbouring buttons.
        EXPECT_LE(counter.naturalWidth(), panel().moneyWindow->back.naturalWidth());
        for (const auto& b : buttons) {
            const engine::Rect box = stageBox(*engine::spriteOf(*b.button));
            // Asks what a press at the button's centre would hit. The result must be the button's
            // own sprite, so anything lying over that point and taking presses makes the check
            // fail.
            const engine::Sprite* hit = engine().pointer().hitTest(box.x + box.width / 2, box.y + box.height / 2);
            ASSERT_NE(hit, nullptr) << b.name;
            EXPECT_EQ(hit, engine::spriteOf(*b.button)) << b.name;
        }
    }
}

TEST_F(Panel, TheRepairSkillCoolsDownFifteenSecondsOfBattleShowingTheTimeLeft) {
    startBattle();
    SkillButton& repair = *panel().repairSkillBtn;
    ASSERT_TRUE(isReady(repair));
    tap("skill.repair");
    const double pressed = elapsed();
    EXPECT_EQ(events, std::vector<std::string>{"skill"});
    EXPECT_EQ(soundPaths(), (std::vector<std::string>{"sounds/repair", "sounds/btn_click"}));
    EXPECT_EQ(repair.delay, 15);
    EXPECT_FALSE(isReady(repair));
    // The pool holds three repairs when none is in use, as a later test shows, so two free means
    // exactly one was taken.
    EXPECT_EQ(game().poolRepairSkill->freeCount(), 2) << "one repair, on the one tank";

    // One frame takes the delay from 15 to about 14.98, and the text drops the fraction, so "0:15"
    // is never seen here.
    frame();
    EXPECT_EQ(repair.timerText.text(), "0:14");
    std::vector<std::string> times{"0:14"};
    // The limit of 20 s ends the loop if the skill never becomes ready, so the test fails instead
    // of hanging. Only changes of text are recorded, one entry for each second shown.
    while (!isReady(repair) && elapsed() < 20) {
        frame();
        if (repair.timerText.text() != times.back()) times.push_back(repair.timerText.text());
    }
    EXPECT_EQ(times, (std::vector<std::string>{"0:14", "0:13", "0:12", "0:11", "0:10", "0:09", "0:08", "0:07",
                                               "0:06", "0:05", "0:04", "0:03", "0:02", "0:01", "0:00"}));
    EXPECT_TRUE(isReady(repair));
    // The button comes back on a whole frame, and the sum of many small steps can end a little to
    // either side of 15, hence a tolerance of one frame.
    EXPECT_NEAR(elapsed() - pressed, 15, kFrame + 1e-9);
}

TEST_F(Panel, ACoolDownStandsStillInTheHangar) {
    startBattle();
    frame();
    tap("skill.repair");
    wait(5);
    const double left = panel().repairSkillBtn->delay;
    // 15 s less the 5 s waited in battle. The exact value is kept in left, so the hangar check
    // below can ask for no change at all.
    EXPECT_NEAR(left, 10, 1e-9);
    panel().onClickGarage();
    wait(60);
    EXPECT_EQ(panel().repairSkillBtn->delay, left);
    // The delay is 10 only up to rounding. The summed steps leave it slightly under, and dropping
    // the fraction then gives 9.
    EXPECT_EQ(panel().repairSkillBtn->timerText.text(), "0:09");
    panel().onClickBack();
    frame();
    // One frame of battle takes off one frame of time, so the minute in the hangar is not made up
    // for on return.
    EXPECT_NEAR(panel().repairSkillBtn->delay, left - kFrame, 1e-9);
}

// The skill is tapped twice in a state where it has no use: first with the hangar open, then in
// battle with its tank out of action. Each tap gives the click sound, but no skill event, no delay
// and no repair taken from the pool.
TEST_F(Panel, AReadySkillPressedInTheHangarOrWithItsTankDisabledOnlyClicks) {
    startBattle();
    frame();
    SkillButton& repair = *panel().repairSkillBtn;
    panel().onClickGarage();
    frame();
    ASSERT_TRUE(isReady(repair));
    tap("skill.repair");
    frame();
    panel().onClickBack();
    // Damage equal to the tank's full health brings its current health to zero or below. The
    // assertion confirms it, as the second tap would prove nothing otherwise.
    heroAI(0).setDamage(tank(0).health, false);
    ASSERT_LE(tank(0).currentHealth, 0);
    frame();
    ASSERT_TRUE(isReady(repair));
    tap("skill.repair");
    frame();
    EXPECT_EQ(soundPaths(), (std::vector<std::string>{"sounds/btn_click", "sounds/btn_click"}));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "back"}));
    EXPECT_TRUE(isReady(repair));
    EXPECT_LE(repair.delay, 0);
    EXPECT_EQ(game().poolRepairSkill->freeCount(), 3);
}

TEST_F(Panel, OnlyTheRepairSkillReportsToTheTutorial) {
    for (TankData& tank : model().harnessRecord().tanks) tank.isOpen = true;
    startBattle();
    frame();
    tap("skill.field");
    tap("skill.rockets");
    // Both skills have been used by now, as the sounds and delays below show, so the empty list
    // means that they send no event and not that the taps missed.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(soundPaths(),
              (std::vector<std::string>{"sounds/def_field", "sounds/btn_click", "sounds/btn_click"}));
    EXPECT_EQ(game().poolFieldSkill->freeCount(), 0);
    EXPECT_EQ(panel().protectSkillBtn->delay, 30);
    EXPECT_EQ(panel().rocketsSkillBtn->delay, 50);
    tap("skill.repair");
    EXPECT_EQ(events, std::vector<std::string>{"skill"});
}

TEST_F(Panel, ATankBoughtInTheHangarUnlocksItsSkillInTheNextFrameReadyAtOnce) {
    startBattle();
    frame();
    SkillButton& protect = *panel().protectSkillBtn;
    EXPECT_TRUE(isLocked(protect));
    EXPECT_FALSE(isReady(protect));
    EXPECT_EQ(protect.timerText.owner()->parent(), nullptr);
    // Locked, its cool-down does not run and nothing of it can be pressed.
    wait(1);
    // The delay stays at 0 for a locked skill. If it ran down here, or started at its full length,
    // the skill would not be ready in the frame after the purchase.
    EXPECT_EQ(protect.delay, 0);

    panel().onClickGarage();
    model().harnessRecord().money = 999;
    frame();
    Angar& angar = *panel().angarEntity->get<Angar>();
    // The button's bounds are taken relative to the main container, that is in stage coordinates,
    // which is what pressAt expects. Its own position would be relative to its parent.
    const engine::Rect buy =
        engine::spriteGeometry(angar.unlockPanels[1]->buyBtn->normalSprite, engine::spriteOf(*main->container))
            .bounds;
    pressAt({buy.x + buy.width / 2, buy.y + buy.height / 2});
    ASSERT_TRUE(model().harnessRecord().tanks[1].isOpen);
    // The record is changed by the press, but the strip notices it only when the next frame runs.
    // The hangar is still open here, so unlocking does not wait for the return to battle.
    frame();
    EXPECT_FALSE(isLocked(protect));
    EXPECT_TRUE(isReady(protect));
    EXPECT_EQ(protect.timerText.owner()->parent(), protect.deactiveBtn.owner());
    // The third tank is still closed, so its skill must stay locked: one purchase opens one skill.
    EXPECT_FALSE(isReady(*panel().rocketsSkillBtn));
    EXPECT_TRUE(isLocked(*panel().rocketsSkillBtn));
}

TEST_F(Panel, TheRankButtonShowsFromTheFrameTheLastLevelReachesTheCapUntilAPromotion) {
    for (TankData& tank : model().harnessRecord().tanks) {
        tank.isOpen = true;
        tank.lvlDamage = tank.lvlCrit = tank.lvlHealth = 24;
    }
    // One level of one tank is left at 23 while the others are at the cap of 24, so a single
    // upgrade decides whether the button shows.
    model().harnessRecord().tanks[2].lvlHealth = 23;
    model().harnessRecord().money = 1e6;
    startBattle();
    panel().onClickGarage();
    frame();
    EXPECT_FALSE(panel().isShowRankButton());
    EXPECT_EQ(panel().rankButton->owner()->parent(), nullptr);
    panel().angarEntity->get<Angar>()->upgradePanels[2]->clickUpHealth();
    frame();
    EXPECT_TRUE(panel().isShowRankButton());
    EXPECT_EQ(panel().rankButton->owner()->parent(), panel().backEntity.get());
    // The attention mark pulses between 0 and 1 every 0.6 s.
    const engine::Sprite& attention = *panel().attention;
    // Half of the 0.6 s pulse brings the mark near full strength, and the second half brings it
    // back near 0.
    wait(0.3);
    EXPECT_GT(attention.alpha.get(), 0.9);
    wait(0.3);
    EXPECT_LT(attention.alpha.get(), 0.1);

    // A promotion builds a new battle screen from the restarted campaign, which is far from the cap.
    model().harnessRecord().reset(0, 0, 0);
    // From here panel() is the new screen's panel, while the attention reference above belongs to
    // the former one.
    startBattle();
    frame();
    EXPECT_FALSE(panel().isShowRankButton());
    EXPECT_EQ(panel().rankButton->owner()->parent(), nullptr);
    EXPECT_TRUE(isLocked(*panel().protectSkillBtn));
}

TEST_F(Panel, TheRankButtonIsHiddenWhileAnyTankIsLockedOrBelowTheCap) {
    startBattle();
    // Each row spoils one condition. The first closes a tank whose levels are all high enough, and
    // there the level member is not used. The others leave every tank open and lower one level to
    // 23.
    const struct {
        int tank;
        bool open;
        int TankData::*level;
    } cases[] = {{1, false, &TankData::lvlDamage},
                 {0, true, &TankData::lvlDamage},
                 {1, true, &TankData::lvlCrit},
                 {2, true, &TankData::lvlHealth}};
    for (const auto& c : cases) {
        // All tanks are restored before each row, so a value spoilt by the row before cannot be
        // the reason that the button stays hidden.
        for (TankData& tank : model().harnessRecord().tanks) {
            tank.isOpen = true;
            tank.lvlDamage = tank.lvlCrit = tank.lvlHealth = 30;
        }
        TankData& failing = model().harnessRecord().tanks[static_cast<std::size_t>(c.tank)];
        failing.isOpen = c.open;
        if (c.open) failing.*c.level = 23;
        frame();
        EXPECT_FALSE(panel().isShowRankButton()) << c.tank;
        EXPECT_EQ(panel().rankButton->owner()->parent(), nullptr) << c.tank;
    }
    model().harnessRecord().tanks.clear();
    // With no tanks there is nothing below the cap, but the answer must still be no. A check that
    // only looks for a failing tank would say yes for an empty list.
    EXPECT_FALSE(panel().isShowRankButton());
}

TEST_F(Panel, TheSoundSwitchFadesAllSoundOutAndBack) {
    startBattle();
    frame();
    engine::AnimatedFloat& volume = engine().audio().masterVolume;
    tap("sound");
    EXPECT_FALSE(session().isOnSound);
    EXPECT_EQ(soundPaths(), std::vector<std::string>{"sounds/btn_click"});
    // The flag flips at the tap, while the volume takes half a second to fall, so after 0.25 s it
    // is near the middle. The wait of 0.3 s then goes slightly past the end, which makes the exact
    // 0 below possible.
    wait(0.25);
    EXPECT_NEAR(volume.get(), 0.5, 0.02);
    wait(0.3);
    EXPECT_EQ(volume.get(), 0);
    // Once the sound is off, the sound button is detached and the mute button is there to be
    // tapped.
    EXPECT_EQ(panel().soundButton->owner()->parent(), nullptr);
    EXPECT_EQ(panel().muteButton->owner()->parent(), panel().backEntity.get());

    tap("mute");
    EXPECT_TRUE(session().isOnSound);
    wait(0.55);
    EXPECT_EQ(volume.get(), 1);
    // Back on top of the mute button, which a finger no longer reaches.
    EXPECT_TRUE(isShown("sound"));
    EXPECT_TRUE(qa::locateElement(*main, "mute").covered);
    // The button must be back at its full rest size after the press, even though it was off the
    // stage in the meantime.
    EXPECT_EQ(panel().soundButton->normalSprite.scaleX.get(), 1);
}

TEST_F(Panel, ABattleBegunWithTheSoundOffShowsTheMuteButton) {
    // Set before the battle starts, so the panel has to pick its button from the session's state
    // when it is built, without a tap.
    session().isOnSound = false;
    startBattle();
    EXPECT_EQ(panel().soundButton->owner()->parent(), nullptr);
    tap("mute");
    EXPECT_TRUE(session().isOnSound);
}

TEST_F(Panel, TheCoinCounterShowsTheCoinsInShortForm) {
    startBattle();
    const MoneyWin& counter = *panel().moneyWindow;
    EXPECT_EQ(counter.back.x.get(), 220);
    EXPECT_EQ(counter.back.y.get(), 80);
    // Fractions are cut off and not rounded: 999.5 shows as "999", not "1000" or "1k". From a
    // thousand on, one decimal and a letter are used, so 12345678 becomes "12.3m".
    const struct {
        double money;
        const char* text;
    } cases[] = {{0, "0"}, {999.5, "999"}, {1500, "1.5k"}, {12345678, "12.3m"}};
    for (const auto& c : cases) {
        model().harnessRecord().money = c.money;
        frame();
        EXPECT_EQ(counter.text.text(), c.text);
    }
}

TEST_F(Panel, TheAreaLabelShowsMissionAndAreaInTheBattleLayer) {
    model().harnessRecord().mission = 2;
    model().harnessRecord().level = 7;
    GameScreen& screen = startBattle();
    const AreaLabel& label = *screen.areaLabelEntity->get<AreaLabel>();
    EXPECT_EQ(label.text.text(), "MISSION 2 / AREA 7");
    EXPECT_EQ(label.text.x.get(), 568);
    EXPECT_EQ(label.text.y.get(), 2);
    // The label hangs in the battle layer and not in the panel's layer, so it leaves the stage
    // together with the battle when the hangar opens.
    EXPECT_EQ(screen.areaLabelEntity->parent(), screen.gameLayer.get());
    model().harnessRecord().level = 12;
    // The text is renewed by the frame, so a level that changes during the battle shows without
    // building the label again.
    frame();
    EXPECT_EQ(label.text.text(), "MISSION 2 / AREA 12");
}

TEST_F(Panel, TheBossBarFillsWithTheCountAndEmptiesWhenTheBossDies) {
    GameScreen& screen = startBattle(true);
    const ProgressBar& bar = *screen.progressPanel->bar;
    EXPECT_EQ(bar.backLine.x.get(), 568);
    EXPECT_EQ(bar.backLine.y.get(), 60);
    EXPECT_EQ(screen.progressEntity->parent(), screen.gameLayer.get());
    frame();
    // The bar is filled by the share of 50 enemies counted: three of them after the first frame
    // give 0.06.
    EXPECT_DOUBLE_EQ(screen.progressPanel->progress.get(), 3.0 / 50);

    // 60 is past the 50 that fill the bar, and the front line must still stop at the bar's own
    // width instead of 1.2 times that.
    screen.enemySpawner->enemiesCounter = 60;
    frame();
    EXPECT_EQ(bar.frontLine.scissor->width, bar.width);
    // Loops over a copy of the list, so the loop stays valid even if a kill changes the screen's
    // own list.
    for (engine::Entity* enemy : std::vector<engine::Entity*>(screen.enemies))
        enemy->get<Enemy>()->setDamage(1e9, false);
    wait(1.5);
    // By now the ordinary enemies are gone and the boss is the only one left. Asserted because
    // front() on an empty list is undefined.
    ASSERT_EQ(screen.enemies.size(), 1U);
    Enemy& boss = *screen.enemies.front()->get<Enemy>();
    ASSERT_TRUE(boss.isBoss);
    boss.setDamage(1e12, false);
    frame();
    // The count of 60 no longer matters once the boss is dead: the bar goes to 0 in the next
    // frame.
    EXPECT_EQ(screen.progressPanel->progress.get(), 0);
    EXPECT_EQ(bar.frontLine.scissor->width, 0);
}

TEST_F(Panel, TheBattleDumpReportsEachSkillButtonsState) {
    // Opens the second tank and leaves the third closed, so that after the tap on repair the three
    // skills show three different states.
    model().harnessRecord().tanks[1].isOpen = true;
    startBattle();
    frame();
    tap("skill.repair");
    frame();
    // The dump is a temporary, so the skills are copied out of it. A reference into it would be
    // left dangling after this line.
    const auto skills = qa::dumpBattle(*main)["skills"];
    ASSERT_EQ(skills.size(), 3U);
    EXPECT_EQ(skills[0]["id"], 1);
    // One frame has passed since the tap set the delay to 15, so about 14.983 is left.
    EXPECT_NEAR(skills[0]["delay"].get<double>(), 15 - kFrame, 1e-9);
    EXPECT_EQ(skills[0]["state"], "cooling");
    EXPECT_EQ(skills[1]["id"], 2);
    EXPECT_EQ(skills[1]["state"], "ready");
    EXPECT_EQ(skills[2]["id"], 3);
    EXPECT_EQ(skills[2]["state"], "locked");
}

}  // namespace
