/*
 * Plays a real battle scene through the fixture and checks what happens when tanks are unlocked
 * and upgraded in the hangar. A typical test starts a battle, opens the hangar, writes money or
 * prices straight into the record, runs a frame so that the panels take the new values over, and
 * then presses a sprite at its place on the stage. Results are read from the record, from the
 * captions and parents of the panel parts, and from the battle's heroes. The hangar view and the
 * battle layer take turns in the scene tree, so what a hero works out frame by frame is checked
 * after the hangar has closed.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "angar/angar.hpp"
#include "angar/panels/unlock_panel.hpp"
#include "angar/panels/upgrade_panel.hpp"
#include "angar/up_line_angar.hpp"
#include "battle_fixture.hpp"
#include "data/save_code.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "engine/scene/director.hpp"
#include "gui/main_panel.hpp"
#include "gui/options_window.hpp"
#include "gui/text_button.hpp"
#include "qa/battle_dump.hpp"
#include "shell/away_switch.hpp"
#include "tools/big_number.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace {

// A battle with the hangar view opened and closed by the main panel, with no tutorial over it.
class Hangar : public BattleFixture {
protected:
    Hangar() { model().harnessRecord().isTutorComplete = true; }

    void openHangar() { game().mainPanel->onClickGarage(); }
    void closeHangar() { game().mainPanel->onClickBack(); }

    Angar& angar() { return *game().mainPanel->angarEntity->get<Angar>(); }
    // Counts tanks from 0, as the record's tanks array does, while ids and save names count from
    // 1: tank 2 here has id 3 and is saved as hero_3.
    UpgradePanel& upgradePanel(int tank) {
        UpgradePanel* panels[] = {angar().upgradePanels[0], angar().upgradePanels[1], angar().upgradePanels[2]};
        return *panels[tank];
    }

    // The centre of a sprite on the stage, where a press on it lands.
    engine::Point centreOf(const engine::Sprite& sprite) {
        // Measured against the main container, so that the positions of the parents in between are
        // included and the result can go straight to press as stage coordinates.
        const engine::Rect box = engine::spriteGeometry(sprite, engine::spriteOf(*main->container)).bounds;
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    void pressOn(const engine::Sprite& sprite) {
        const engine::Point at = centreOf(sprite);
        press(at.x, at.y);
    }
    // Presses a row's price button where it stands, whichever of the two shows.
    void pressPrice(int tank, int row) { pressOn(spriteOf(*upgradePanel(tank).inactives[row])); }

    // A part is hidden by taking it out of the tree, so its direct parent tells whether it shows;
    // a detached part has no parent and gives false.
    static bool shown(const engine::Entity& part, const engine::Entity& panel) { return part.parent() == &panel; }
    static std::string caption(const engine::Entity& button) { return button.get<TextButton>()->text.text(); }
    static std::string textOf(const engine::Entity& entity) {
        return static_cast<const engine::TextSprite&>(spriteOf(entity)).text();
    }
};

// Row numbers index the panels' buttons, inactives, coinIcons and maximum arrays alike, and
// kRowFields below must keep the same order.
constexpr int kDamage = 0;
constexpr int kCrit = 1;
constexpr int kHealth = 2;

TEST_F(Hangar, ANewGameShowsTankOneUpgradeableAndTwoUnlockPanelsWithFullPrices) {
    startBattle();
    openHangar();
    frame();
    const engine::Entity& view = *angar().owner();
    // Opening the hangar swaps the layers: the view goes in as the first child of the game, and
    // the battle layer leaves the tree but still exists, as the next check reads it.
    EXPECT_EQ(game().owner()->firstChild(), &view);
    EXPECT_EQ(game().gameLayer->parent(), nullptr);
    EXPECT_TRUE(game().isAngar);

    EXPECT_EQ(angar().upgradePanels[0]->owner()->parent(), &view);
    EXPECT_EQ(angar().upgradePanels[1]->owner()->parent(), nullptr);
    EXPECT_EQ(angar().upgradePanels[2]->owner()->parent(), nullptr);
    EXPECT_EQ(angar().unlockPanels[1]->owner()->parent(), &view);
    EXPECT_EQ(angar().unlockPanels[2]->owner()->parent(), &view);
    for (const UnlockPanel* panel : {angar().unlockPanels[1], angar().unlockPanels[2]}) {
        const std::string price = panel->idTank == 1 ? "999" : "15000";
        EXPECT_EQ(panel->inactiveBtn->text.text(), price);
        EXPECT_EQ(panel->buyBtn->text.text(), price);
        EXPECT_EQ(panel->buyBtnEntity->parent(), nullptr) << "no money, no buy button";
    }

    // Panels centred on their slots; the stands stand on the top line with only tank 1 on show.
    const struct {
        const engine::Sprite* sprite;
        double x, y;
    } centres[] = {{&angar().upgradePanels[0]->back, 250, 324},
                   {&angar().unlockPanels[1]->lockBack, 570, 324},
                   {&angar().unlockPanels[2]->lockBack, 890, 324}};
    for (const auto& c : centres) {
        EXPECT_NEAR(centreOf(*c.sprite).x, c.x, 1e-9);
        EXPECT_NEAR(centreOf(*c.sprite).y, c.y, 1e-9);
    }
    EXPECT_TRUE(angar().upLine->tank1->visible);
    EXPECT_FALSE(angar().upLine->tank2->visible);
    EXPECT_FALSE(angar().upLine->tank3->visible);
    // The stand is measured by its bottom centre, x plus half the width and y plus the height, so
    // a picture of another size still has to touch the line at 136. It has bounds although it is
    // not visible yet.
    const engine::Rect stand = engine::spriteGeometry(*angar().upLine->tank2, nullptr).bounds;
    EXPECT_NEAR(stand.x + stand.width / 2, 580, 1e-9);
    EXPECT_NEAR(stand.y + stand.height, 136, 1e-9);

    const UpgradePanel& panel = *angar().upgradePanels[0];
    EXPECT_EQ(panel.damage->text(), "4");
    EXPECT_EQ(panel.crit->text(), "12");
    EXPECT_EQ(panel.health->text(), "30");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(caption(*panel.inactives[row]), "10");
        EXPECT_FALSE(shown(*panel.buttons[row], *panel.owner()));
        EXPECT_TRUE(shown(*panel.inactives[row], *panel.owner()));
        EXPECT_TRUE(shown(*panel.coinIcons[row], *panel.owner()));
        EXPECT_FALSE(shown(*panel.maximum[row], *panel.owner()));
    }
}

// Whatever a price reads, a press on a row's price button, at its centre or 55 px to either side, buys that
// row and no other, with the neighbouring tanks' rows affordable or too dear; captions stay inside their
// buttons and buttons inside their panels.
TEST_F(Hangar, APressOnAPriceBuysItsOwnRowAtEveryPrice) {
    constexpr double kPanelMargin = 12;
    struct RowFields {
        Amount TankData::*price;
        int TankData::*level;
    };
    constexpr RowFields kRowFields[] = {{&TankData::priceUpDamage, &TankData::lvlDamage},
                                        {&TankData::priceUpCrit, &TankData::lvlCrit},
                                        {&TankData::priceUpHealth, &TankData::lvlHealth}};
    GameData& record = model().harnessRecord();
    for (TankData& tank : record.tanks) tank.isOpen = true;
    // Each row of each tank is bought 6 * 2 * 3 = 36 times over prices, neighbours and offsets,
    // which goes well past level 24, where a row in a later test reaches its maximum; the cap has
    // to be out of the way.
    record.maxHeroLevel = 1000;
    startBattle();
    openHangar();
    frame();
    // The last price is built from two numbers because a literal of 1e500 would overflow a double,
    // whose largest value is about 1.8e308.
    const Amount prices[] = {1e41, 1e52, 1e60, 1e100, 1e300, Amount::scientific(1, 500)};
    for (const Amount& price : prices) {
        for (const bool neighboursAffordable : {true, false}) {
            for (int tank = 0; tank < 3; ++tank) {
                for (int row : {kDamage, kCrit, kHealth}) {
                    for (const double offset : {-55.0, 0.0, 55.0}) {
                        SCOPED_TRACE(BigNumber::format(price) +
                                     (neighboursAffordable ? " affordable" : " too dear") + " tank " +
                                     std::to_string(tank) + " row " + std::to_string(row) + " offset " +
                                     std::to_string(offset));
                        // The loop covers the tested tank as well, so the line that puts its own
                        // rows back to the plain price has to come after it. Prices are written
                        // anew each round because a purchase raises them.
                        for (TankData& other : record.tanks) {
                            for (const RowFields& fields : kRowFields) {
                                other.*fields.price = neighboursAffordable ? price : price * 1000;
                            }
                        }
                        for (const RowFields& fields : kRowFields) record.tanks[tank].*fields.price = price;
                        // Twice the price pays for the wanted row and leaves one price over. A
                        // neighbour at the same price could then still be bought by a stray press,
                        // which the level check would reveal; at 1000 times the price it could
                        // not.
                        record.money = price * 2;
                        frame();
                        int levels[3][3];
                        for (int t = 0; t < 3; ++t) {
                            for (int r = 0; r < 3; ++r) levels[t][r] = record.tanks[t].*kRowFields[r].level;
                        }
                        UpgradePanel& panel = upgradePanel(tank);
                        const engine::Rect box = stageBox(spriteOf(*panel.buttons[row]));
                        ASSERT_TRUE(insideWithMargin(box, stageBox(panel.back), kPanelMargin));
                        ASSERT_TRUE(
                            insideWithMargin(stageBox(panel.buttons[row]->get<TextButton>()->text), box, 0));
                        const engine::Point centre = centreOf(spriteOf(*panel.inactives[row]));
                        press(centre.x + offset, centre.y);
                        for (int t = 0; t < 3; ++t) {
                            for (int r = 0; r < 3; ++r) {
                                const int bought = t == tank && r == row ? 1 : 0;
                                ASSERT_EQ(record.tanks[t].*kRowFields[r].level, levels[t][r] + bought)
                                    << "tank " << t << " row " << r;
                            }
                        }
                        ASSERT_EQ(record.money, price * 2 - price);
                    }
                }
            }
        }
    }
}

TEST_F(Hangar, MoneyExactlyAtThePriceShowsTheActiveButtonAndOnePressLeavesNothing) {
    startBattle();
    openHangar();
    model().harnessRecord().money = 10;
    frame();
    const UpgradePanel& panel = upgradePanel(0);
    // Having exactly the price counts as being able to pay: 10 against 10 puts the active button
    // up, while 9.999 in a later test buys nothing.
    ASSERT_TRUE(shown(*panel.buttons[kCrit], *panel.owner()));
    pressPrice(0, kCrit);
    EXPECT_EQ(model().harnessRecord().money, 0);
    EXPECT_EQ(model().harnessRecord().tanks[0].lvlCrit, 2);
    // 12 grows by a tenth to 13.2, and the panel cuts the fraction and shows 13. That caption is
    // already new before the next frame, so the purchase itself refreshes it; the buttons follow
    // with the frame.
    EXPECT_DOUBLE_EQ(model().harnessRecord().tanks[0].crit.toDouble(), 13.2);
    EXPECT_EQ(panel.crit->text(), "13");
    frame();
    EXPECT_FALSE(shown(*panel.buttons[kCrit], *panel.owner()));
    EXPECT_EQ(caption(*panel.inactives[kCrit]), "11");
}

TEST_F(Hangar, TwentyThreeUpgradesRunThroughThePricesToMaximum) {
    startBattle();
    openHangar();
    // The 23 prices add up to 100 * (1.1^23 - 1), about 795, so money does not decide the outcome
    // and the level cap is what ends the run.
    model().harnessRecord().money = 1e6;
    const UpgradePanel& panel = upgradePanel(0);
    // Each caption is 10 * 1.1^n with the fraction cut off: the seventh purchase, n = 6, costs
    // about 17.716 and reads 17.
    const std::vector<std::string> expected = {"10", "11", "12", "13", "14", "16", "17", "19",
                                               "21", "23", "25", "28", "31", "34", "37", "41",
                                               "45", "50", "55", "61", "67", "74", "81"};
    std::vector<std::string> shownPrices;
    double lastPrice = 0;
    int events = 0;
    const engine::Connection counting = session().events.eventUpgradeTank.connect([&] { ++events; });
    for (std::size_t i = 0; i < expected.size(); ++i) {
        frame();
        ASSERT_TRUE(shown(*panel.buttons[kDamage], *panel.owner()));
        shownPrices.push_back(caption(*panel.buttons[kDamage]));
        EXPECT_EQ(caption(*panel.inactives[kDamage]), shownPrices.back());
        const double before = model().harnessRecord().money.toDouble();
        pressPrice(0, kDamage);
        lastPrice = (before - model().harnessRecord().money).toDouble();
    }
    EXPECT_EQ(shownPrices, expected);
    // The first purchase is at the bare 10, so the twenty-third price has been raised 22 times,
    // while the damage below has been raised 23 times.
    EXPECT_NEAR(lastPrice, 10 * std::pow(1.1, 22), 1e-9);
    EXPECT_NEAR(lastPrice, 81.4, 0.01);
    EXPECT_EQ(events, 23);

    const TankData& tank = model().harnessRecord().tanks[0];
    EXPECT_EQ(tank.lvlDamage, 24);
    EXPECT_NEAR(tank.damage.toDouble(), 4 * std::pow(1.1, 23), 1e-9);
    EXPECT_NEAR(tank.damage.toDouble(), 35.8, 0.05);
    EXPECT_EQ(panel.damage->text(), "35");
    // Were the rounded price stored instead, the captions would drift: 14 * 1.1 is 15.4 and would
    // read 15, where the list above has 16.
    EXPECT_NE(tank.priceUpDamage, floor(tank.priceUpDamage)) << "prices stay fractional";

    // A second press before the frame takes the button away buys nothing beyond the cap.
    pressPrice(0, kDamage);
    EXPECT_EQ(tank.lvlDamage, 24);
    EXPECT_EQ(events, 23);
    frame();
    EXPECT_TRUE(shown(*panel.maximum[kDamage], *panel.owner()));
    EXPECT_EQ(textOf(*panel.maximum[kDamage]), "MAXIMUM");
    EXPECT_FALSE(shown(*panel.buttons[kDamage], *panel.owner()));
    EXPECT_FALSE(shown(*panel.inactives[kDamage], *panel.owner()));
    EXPECT_FALSE(shown(*panel.coinIcons[kDamage], *panel.owner()));
    // The other rows go on selling.
    EXPECT_TRUE(shown(*panel.buttons[kCrit], *panel.owner()));
    EXPECT_FALSE(shown(*panel.maximum[kCrit], *panel.owner()));
}

TEST_F(Hangar, HealthUpgradedAtHalfHealthStaysAtHalfOfTheNewMaximum) {
    startBattle();
    tank(0).currentHealth = 15;
    openHangar();
    model().harnessRecord().money = 100;
    frame();
    pressPrice(0, kHealth);
    EXPECT_EQ(countSounds("sounds/purchase"), 1);
    // The upgrade keeps the share of health and not the lost points: 15 of 30 becomes 16.5 of 33,
    // where adding the 3 new points would give 18 of 33.
    EXPECT_DOUBLE_EQ(tank(0).health.toDouble(), 33);
    EXPECT_DOUBLE_EQ(tank(0).currentHealth.toDouble(), 16.5);
    EXPECT_EQ(upgradePanel(0).health->text(), "33");
    closeHangar();
    // The hero works its percentage out in its own update, which does not run while the battle
    // layer is out of the tree, so the hangar has to close and a frame has to pass first.
    frame();
    EXPECT_DOUBLE_EQ(heroAI(0).percentHealth, 0.5);
}

TEST_F(Hangar, PressesThatCannotPayOnlyClick) {
    startBattle();
    openHangar();
    model().harnessRecord().money = 9.999;
    frame();
    const UpgradePanel& panel = upgradePanel(0);
    // A frame each: a third click in one frame would be merged into the first two.
    for (int row = 0; row < 3; ++row) {
        pressPrice(0, row);
        frame();
    }
    pressOn(angar().unlockPanels[1]->inactiveBtn->normalSprite);
    frame();
    pressOn(angar().unlockPanels[2]->inactiveBtn->normalSprite);
    frame();
    EXPECT_EQ(countSounds("sounds/btn_click"), 5);
    EXPECT_EQ(countSounds("sounds/purchase"), 0);
    EXPECT_EQ(model().harnessRecord().money, 9.999);
    const TankData& tank = model().harnessRecord().tanks[0];
    EXPECT_EQ(tank.lvlDamage + tank.lvlCrit + tank.lvlHealth, 3);
    EXPECT_EQ(tank.priceUpDamage, 10);
    EXPECT_FALSE(model().harnessRecord().tanks[1].isOpen);
    EXPECT_FALSE(model().harnessRecord().tanks[2].isOpen);
    EXPECT_EQ(game().heroEntities.size(), 1U);
    EXPECT_EQ(panel.damage->text(), "4");

    // Called directly, as a press on a button that the frame has not yet taken out would, they refuse too.
    upgradePanel(0).clickUpHealth();
    // The handlers test the money themselves, so a refusal does not depend on which button the
    // panel happens to show.
    angar().unlockPanels[1]->onClickBuyButton();
    EXPECT_EQ(model().harnessRecord().money, 9.999);
    EXPECT_EQ(tank.lvlHealth, 1);
    EXPECT_EQ(game().heroEntities.size(), 1U);
}

TEST_F(Hangar, TankThreeBoughtBeforeTankTwoThenTankTwo) {
    startBattle();
    openHangar();
    // Both unlock prices and a half: 15999.5 falls to 999.5 after tank three and to 0.5 after tank
    // two. The half shows that the fraction of the money survives a purchase.
    model().harnessRecord().money = 15000 + 999 + 0.5;
    frame();
    const engine::Entity& view = *angar().owner();
    pressOn(angar().unlockPanels[2]->buyBtn->normalSprite);
    EXPECT_DOUBLE_EQ(model().harnessRecord().money.toDouble(), 999.5);
    EXPECT_TRUE(model().harnessRecord().tanks[2].isOpen);
    EXPECT_FALSE(model().harnessRecord().tanks[1].isOpen);
    // The panels change places within the press itself, while the tank on the top line is checked
    // after the next frame.
    EXPECT_EQ(angar().unlockPanels[2]->owner()->parent(), nullptr);
    EXPECT_EQ(angar().upgradePanels[2]->owner()->parent(), &view);
    EXPECT_EQ(angar().unlockPanels[1]->owner()->parent(), &view);
    frame();
    EXPECT_TRUE(angar().upLine->tank3->visible);
    EXPECT_FALSE(angar().upLine->tank2->visible);
    // Tank 3's prices start at 400, within the money left.
    EXPECT_EQ(caption(*angar().upgradePanels[2]->buttons[kDamage]), "400");
    EXPECT_TRUE(shown(*angar().upgradePanels[2]->buttons[kDamage], *angar().upgradePanels[2]->owner()));

    pressOn(angar().unlockPanels[1]->buyBtn->normalSprite);
    EXPECT_DOUBLE_EQ(model().harnessRecord().money.toDouble(), 0.5);
    EXPECT_TRUE(model().harnessRecord().tanks[1].isOpen);
    EXPECT_EQ(angar().unlockPanels[1]->owner()->parent(), nullptr);
    EXPECT_EQ(angar().upgradePanels[1]->owner()->parent(), &view);
    EXPECT_EQ(angar().upgradePanels[2]->owner()->parent(), &view);
    frame();
    EXPECT_TRUE(angar().upLine->tank2->visible);
    EXPECT_FALSE(shown(*angar().upgradePanels[2]->buttons[kDamage], *angar().upgradePanels[2]->owner()));

    // The new heroes, in the order bought, at the end of the battle layer; no upgrade event; each purchase saved.
    ASSERT_EQ(game().heroEntities.size(), 3U);
    // Heroes are listed in the order they were bought and not by id, so the second hero is tank
    // three and the third is tank two. The record's tanks array keeps its own order.
    EXPECT_EQ(tank(1).id, 3);
    EXPECT_EQ(tank(2).id, 2);
    EXPECT_EQ(game().heroes, (std::vector<engine::Entity*>{&hero(0), &hero(1), &hero(2)}));
    EXPECT_EQ(children(*game().gameLayer).back(), &hero(2));
    EXPECT_EQ(model().harnessRecord().saveCount, 2);
    EXPECT_TRUE(storage.getRecord("hero_2")->field<bool>("isOpen").value_or(false));
    EXPECT_TRUE(storage.getRecord("hero_3")->field<bool>("isOpen").value_or(false));
}

TEST_F(Hangar, ABoughtTankJoinsTheBattleWhenTheHangarClosesAtFullHealth) {
    startBattle();
    // A leftover from before the tank was owned; the purchase has to overwrite it, or the new hero
    // would enter the battle with 3 health.
    model().harnessRecord().tanks[1].currentHealth = 3;
    openHangar();
    model().harnessRecord().money = 999;
    frame();
    pressOn(angar().unlockPanels[1]->buyBtn->normalSprite);
    ASSERT_EQ(game().heroEntities.size(), 2U);
    EXPECT_EQ(tank(1).currentHealth, tank(1).health);
    // Out of the tree with the battle: it neither updates nor draws until the player goes back.
    EXPECT_EQ(hero(1).parent(), game().gameLayer.get());
    EXPECT_FALSE(game().gameLayer->parent());
    wait(2);
    // Two seconds have passed and the hero's share of health still reads 0, although its tank is
    // full: the update that fills it in has not run.
    EXPECT_EQ(heroAI(1).percentHealth, 0);

    closeHangar();
    placeEnemy(1e9, 1000, 240, 0);
    frame();
    EXPECT_EQ(heroAI(1).state, HeroAI::State::Play);
    EXPECT_EQ(heroAI(1).percentHealth, 1);
    EXPECT_DOUBLE_EQ(tank(1).currentHealth.toDouble(), 150);
    EXPECT_EQ(game().heroes.size(), 2U);
}

TEST_F(Hangar, TheBattleStandsStillWhileTheHangarIsOpen) {
    GameScreen& screen = startBattle(true);
    // Opened while the enemies slide in, and with the refill timer of a kill running.
    wait(0.2);
    // Far more damage than the enemy can take, so one of the three falls and its replacement is
    // due after a delay.
    screen.enemies.front()->get<Enemy>()->setDamage(1e9, false);
    ASSERT_EQ(screen.enemies.size(), 2U);
    const auto before = qa::dumpBattle(*main);
    const double money = model().harnessRecord().money.toDouble();

    openHangar();
    wait(10);
    // The isAngar flag is the one difference allowed between the two dumps. It is checked on its
    // own and then set back, so that the rest can be compared as a whole.
    auto during = qa::dumpBattle(*main);
    EXPECT_EQ(during["isAngar"], true);
    during["isAngar"] = false;
    EXPECT_EQ(during, before);
    EXPECT_EQ(model().harnessRecord().money, money);

    closeHangar();
    // The refill has not come after 0.9 seconds of resumed battle but has after 1.1, so the ten
    // seconds spent in the hangar did not count towards it.
    wait(0.9);
    EXPECT_EQ(screen.enemies.size(), 2U);
    wait(0.2);
    EXPECT_EQ(screen.enemies.size(), 3U);
}

}  // namespace

namespace {

TEST_F(Hangar, ItsGearOpensTheOptionsWindowAndALoadedCodeStartsTheBattleAgain) {
    startBattle();
    model().harnessRecord().money = 777;
    const std::string code = save_code::of(model().data());
    model().harnessRecord().money = 1;
    openHangar();
    press(1092, 44);
    ASSERT_TRUE(game().optionsPop->isOpen());
    EXPECT_EQ(game().optionsPop->owner()->parent(), game().popLayer.get());

    // Loading takes the code from the clipboard, so it has to be there before the click; the
    // window then asks before it loads.
    platform().copyText(code, [](bool) {});
    game().optionsPop->onClickLoad();
    ASSERT_TRUE(game().optionsPop->isConfirming());
    // Kept for comparing addresses at the end and not to be followed there, as the old screen may
    // be gone by then.
    const GameScreen* before = &game();
    game().optionsPop->onClickConfirm();
    EXPECT_EQ(model().harnessRecord().money, 777);
    EXPECT_TRUE(game().isLeaving) << "the old battle fights on only against its own copy";
    EXPECT_TRUE(director().isTransitioning());
    wait(0.5);
    const GameScreen* after = director().topScene()->get<GameScreen>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
}

// Whichever way the switches stand, every caption of the options window, its question's answers too, is set
// at the font's own size, so the rows read alike, and keeps clear of its button's rounded ends.
TEST_F(Hangar, EveryOptionsCaptionIsFullSizeAndClearOfItsButtonsRoundedEnds) {
    constexpr double kRoundedEnd = 24;
    startBattle();
    openHangar();
    tap("gear");
    frame();
    const OptionsWindow& options = *game().optionsPop;
    ASSERT_TRUE(options.isOpen());
    for (const bool sound : {true, false})
        for (const bool away : {true, false}) {
            session().isOnSound = sound;
            switchAwayPlay(session().settings, away);
            frame();
            for (const TextButton* button : options.allButtons()) {
                const engine::TextSprite& caption = button->text;
                const engine::Rect box = stageBox(caption), image = stageBox(button->normalSprite);
                EXPECT_EQ(caption.fitScale(), 1) << caption.text();
                EXPECT_GE(box.x, image.x + kRoundedEnd) << caption.text();
                EXPECT_LE(box.right(), image.right() - kRoundedEnd) << caption.text();
                EXPECT_GE(box.y, image.y) << caption.text();
                EXPECT_LE(box.bottom(), image.bottom()) << caption.text();
            }
        }
    // The loops end with both switches off, so this reads the caption left by the last round.
    EXPECT_EQ(options.rowButtons[3]->text.text(), "BATTLE GOES ON WHILE AWAY: OFF");
}

}  // namespace
