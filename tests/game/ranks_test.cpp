#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "battle_fixture.hpp"
#include "data/game_data.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/text_sprite.hpp"
#include "engine/input/pointer_input.hpp"
#include "gui/button.hpp"
#include "gui/main_panel.hpp"
#include "model/rank_ladder.hpp"
#include "qa/stage_space.hpp"
#include "ranks/all_ranks_window.hpp"
#include "ranks/point_panel.hpp"
#include "ranks/rank_icon.hpp"
#include "ranks/upgrade_rank.hpp"
#include "ranks/yes_no_ranks.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace {

// The buttons are tapped by name; these stage points are where the windows must put them (the window image
// is 620 x 420, centred at (568, 280), so its top-left corner is at (258, 70)), and where presses on windows
// that are gone must land on nothing of theirs.
constexpr engine::Point kYes{524, 430};
constexpr engine::Point kNo{614, 430};
constexpr engine::Point kClose{568, 430};
constexpr engine::Point kPlusCrit{548, 346};
constexpr engine::Point kBadge{200, 56};

class Ranks : public BattleFixture {
protected:
    Ranks() { model().harnessRecord().isTutorComplete = true; }

    void pressAt(engine::Point at) {
        press(at.x, at.y);
        frame();
    }
    // A tap on a named button, then a frame.
    void pressAt(std::string_view name) {
        tap(name);
        frame();
    }
    void pressTimes(std::string_view name, int times) {
        for (int i = 0; i < times; ++i) pressAt(name);
    }

    // The offer, as the rank button makes it, and its yes: the allocation window with 10 points.
    void openAllocation() {
        game().showYesNoRanksPop();
        frame();
        pressAt("yes");
    }

    // Every point placed and committed; returns once the new battle screen has slid in.
    GameScreen& commit(int damage, int crit, int health) {
        openAllocation();
        pressTimes("damage.plus", damage);
        pressTimes("crit.plus", crit);
        pressTimes("health.plus", health);
        pressAt("yes");
        wait(0.5);
        return *battle();
    }

    engine::Sprite* hitAt(engine::Point at) {
        const engine::Point window = qa::stageToWindow(*main, at);
        return engine().pointer().hitTest(window.x, window.y);
    }

    static bool shown(const engine::Entity& window, const GameScreen& screen) {
        return window.parent() == screen.popLayer.get() && children(*screen.popLayer).back() == &window;
    }
    // The window image of a window entity, in whose space its pieces hang.
    static const engine::Entity& windowImage(const engine::Entity& window) {
        return *theSprite("ranks/rank_window", window).owner();
    }

    // Takes the screen as a parameter because after a commit the old and the new screen each have
    // a badge of their own.
    static const RankIcon& badge(const GameScreen& screen) { return *screen.rankIconEntity->get<RankIcon>(); }

    UpgradeRank& allocation() { return *game().upgRank; }
    // The active yes shares its place with the inactive one, so being attached is not enough: it
    // must also be the last child to lie on top and take the press.
    bool activeYesShown() {
        const engine::Entity* yes = allocation().yesBtn->owner();
        return yes->parent() == allocation().back->owner() && children(*allocation().back->owner()).back() == yes;
    }
    // Damage, crit, health: the order of the plus buttons from left to right and of commit's
    // parameters.
    std::vector<int> panelPoints() {
        return {allocation().panelDamage->points, allocation().panelCrit->points,
                allocation().panelHealth->points};
    }
};

TEST_F(Ranks, TheBadgeShowsTheRankAtTheTopLeftAndOpensTheList) {
    struct Case {
        int rankId;
        const char* name;
        const char* insignia;
    };
    // A rank id outside the table (a damaged save) shows the nearest end of it.
    for (const Case& c : {Case{0, "PRIVATE", "ranks/rank_1"}, Case{8, "LIEUTENANT", "ranks/rank_9"},
                          Case{42, "GENERAL", "ranks/rank_10"}, Case{-3, "PRIVATE", "ranks/rank_1"}}) {
        model().harnessRecord().rankId = c.rankId;
        GameScreen& screen = startBattle();
        const RankIcon& icon = badge(screen);
        EXPECT_EQ(screen.rankIconEntity->parent(), screen.rankLayer.get());
        EXPECT_EQ(icon.billet->assetName(), "ranks/gui_tanks_rank");
        EXPECT_EQ(icon.billet->x.get(), 80);
        EXPECT_EQ(icon.billet->y.get(), 30);
        EXPECT_EQ(icon.text->text(), c.name);
        EXPECT_EQ(icon.text->align(), engine::TextAlign::Center);
        EXPECT_EQ(icon.text->x.get(), 110);
        EXPECT_EQ(icon.text->y.get(), 4);
        EXPECT_EQ(icon.icon->assetName(), c.insignia);
        EXPECT_EQ(icon.icon->x.get(), -70);
        EXPECT_EQ(icon.icon->y.get(), -24);
        // Drawn billet, name, insignia.
        EXPECT_EQ(children(*screen.rankIconEntity),
                  (std::vector<engine::Entity*>{icon.text->owner(), icon.icon->owner()}));
    }

    GameScreen& screen = *battle();
    // A press on the insignia where it stands out of the billet reaches the billet too.
    for (engine::Point at : {kBadge, engine::Point{20, 90}}) {
        pressAt(at);
        EXPECT_TRUE(shown(*screen.allRanksEntity, screen));
        pressAt("close");
        EXPECT_EQ(screen.allRanksEntity->parent(), nullptr);
    }
}

TEST_F(Ranks, TheListShowsAllTenInsigniaNamedInTwoRowsOfFiveAndMarksTheCurrentOne) {
    // Neighbouring names keep apart, and their lines stand at least as tall as the cool-down font's size.
    constexpr double kNameGap = 8, kReadableLine = 22;
    for (int rankId : {0, 7, 9}) {
        model().harnessRecord().rankId = rankId;
        GameScreen& screen = startBattle();
        screen.showAllRanks();
        frame();
        const engine::Entity& image = windowImage(*screen.allRanksEntity);
        std::vector<const engine::Sprite*> insignia, names, marks;
        std::size_t markOrder = 0, currentOrder = 0;
        for (const engine::Entity* piece : children(image)) {
            const engine::Sprite& sprite = spriteOf(*piece);
            if (sprite.assetName().starts_with("ranks/rank_")) {
                if (insignia.size() == static_cast<std::size_t>(rankId))
                    currentOrder = insignia.size() + marks.size();
                insignia.push_back(&sprite);
            } else if (sprite.assetName() == "ranks/current_mark") {
                markOrder = insignia.size() + marks.size();
                marks.push_back(&sprite);
            } else if (dynamic_cast<const engine::TextSprite*>(&sprite)) {
                names.push_back(&sprite);
            }
        }
        ASSERT_EQ(insignia.size(), 10U);
        ASSERT_EQ(names.size(), 10U);
        for (int i = 0; i < 10; ++i) {
            const engine::Sprite& badge = *insignia[static_cast<std::size_t>(i)];
            EXPECT_EQ(badge.assetName(), "ranks/rank_" + std::to_string(i + 1));
            EXPECT_EQ(badge.x.get(), (i % 5) * 110 + 42);
            EXPECT_EQ(badge.y.get(), (i / 5) * 100 + 110);
            EXPECT_EQ(badge.anchorX, 0);
            EXPECT_EQ(badge.alpha.get(), 1);
            const auto& name = static_cast<const engine::TextSprite&>(*names[static_cast<std::size_t>(i)]);
            EXPECT_EQ(name.text(), model().data().ranks[static_cast<std::size_t>(i)].name);
            EXPECT_EQ(name.x.get(), badge.x.get() + badge.naturalWidth() / 2) << "centred under its badge";
            EXPECT_GT(name.y.get(), badge.y.get() + badge.naturalHeight() / 2);
            const engine::Rect box = stageBox(name);
            EXPECT_LE(box.width, 110 - kNameGap) << name.text() << " keeps to its column";
            EXPECT_GE(box.height, kReadableLine) << name.text();
        }
        // One mark, behind the current badge and around it, and clear of its name.
        ASSERT_EQ(marks.size(), 1U);
        EXPECT_EQ(markOrder + 1, currentOrder);
        const engine::Sprite& current = *insignia[static_cast<std::size_t>(rankId)];
        EXPECT_DOUBLE_EQ(marks[0]->x.get() + marks[0]->naturalWidth() / 2,
                         current.x.get() + current.naturalWidth() / 2);
        EXPECT_LE(stageBox(*marks[0]).bottom(), stageBox(*names[static_cast<std::size_t>(rankId)]).y);
        EXPECT_EQ(hitAt(kClose), &theSprite("ranks/yes_button", image));
    }
}

TEST_F(Ranks, EveryWindowDimsTheStageUnderItsCentredImage) {
    GameScreen& screen = startBattle();
    struct Case {
        engine::Entity* window;
        double dimming;
    };
    for (const Case& c : {Case{screen.allRanksEntity.get(), 0.2}, Case{screen.yesNoRanksEntity.get(), 0.4},
                          Case{screen.upgRankEntity.get(), 0.4}}) {
        // Made with the screen and waiting off the tree.
        EXPECT_EQ(c.window->parent(), nullptr);
        int components = 0;
        c.window->forEachComponent([&](const engine::Component&) { ++components; });
        EXPECT_EQ(components, 1);
        // In drawing order: the dimming under everything, then the window image under its pieces.
        const std::vector<engine::Sprite*> sprites = componentsUnder<engine::Sprite>(*c.window);
        ASSERT_GE(sprites.size(), 2U);
        const auto* fill = dynamic_cast<const engine::FillSprite*>(sprites[0]);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->color, 0x000000U);
        EXPECT_EQ(fill->width, 1136);
        EXPECT_EQ(fill->height, 640);
        EXPECT_EQ(fill->x.get(), 0);
        EXPECT_EQ(fill->y.get(), 0);
        EXPECT_DOUBLE_EQ(fill->alpha.get(), c.dimming);
        const engine::Sprite& image = theSprite("ranks/rank_window", *c.window);
        EXPECT_EQ(sprites[1], &image);
        EXPECT_EQ(image.anchorX, image.naturalWidth() / 2);
        EXPECT_EQ(image.anchorY, image.naturalHeight() / 2);
        EXPECT_EQ(image.x.get(), 568);
        EXPECT_EQ(image.y.get(), 280);
    }
}

// Every piece of a window keeps clear of its rim (10 px) and texts keep a wider margin; buttons side by side
// leave a gap between them (only the two yes buttons, which take turns, share a place).
TEST_F(Ranks, EveryPieceOfEachWindowSitsInsideItsFrameWithAMargin) {
    constexpr double kPieceMargin = 12, kTextMargin = 24, kButtonGap = 6;
    for (int rankId : {0, 7, 9}) {
        model().harnessRecord().rankId = rankId;
        GameScreen& screen = startBattle();
        // With an empty pool the allocation shows its active yes button too.
        model().harnessRecord().upgradePoints = 0;
        for (engine::Entity* window :
             {screen.allRanksEntity.get(), screen.yesNoRanksEntity.get(), screen.upgRankEntity.get()}) {
            screen.popLayer->addChild(*window);
            frame();
            const engine::Entity& image = windowImage(*window);
            const engine::Rect windowBox = stageBox(spriteOf(image));
            std::vector<engine::Rect> buttons;
            int pieces = 0;
            const auto inside = [&](const auto& self, const engine::Entity& parent) -> void {
                parent.forEachChild([&](const engine::Entity& child) {
                    const engine::Sprite& piece = spriteOf(child);
                    const engine::Rect box = stageBox(piece);
                    const bool text = dynamic_cast<const engine::TextSprite*>(&piece) != nullptr;
                    EXPECT_TRUE(insideWithMargin(box, windowBox, text ? kTextMargin : kPieceMargin))
                        << "rank " << rankId << ": " << piece.assetName() << " at " << box.x << ", " << box.y
                        << " to " << box.right() << ", " << box.bottom();
                    if (child.get<Button>()) buttons.push_back(box);
                    ++pieces;
                    self(self, child);
                });
            };
            inside(inside, image);
            EXPECT_GE(pieces, 5);
            for (std::size_t i = 0; i < buttons.size(); ++i)
                for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                    const engine::Rect &a = buttons[i], &b = buttons[j];
                    if (a.x == b.x && a.y == b.y) continue;
                    const bool apart = a.right() + kButtonGap <= b.x || b.right() + kButtonGap <= a.x ||
                                       a.bottom() + kButtonGap <= b.y || b.bottom() + kButtonGap <= a.y;
                    EXPECT_TRUE(apart) << "buttons at " << a.x << ", " << a.y << " and " << b.x << ", " << b.y;
                }
            window->detach();
        }
    }
}

// The name, centred on the billet, keeps clear of the insignia over the billet's left end and of its
// pointed right end, whatever the rank.
TEST_F(Ranks, EveryRankNameFitsBetweenTheInsigniaAndTheBilletsEnd) {
    constexpr double kMargin = 6, kPointedEnd = 12;
    for (int rankId = 0; rankId < 10; ++rankId) {
        model().harnessRecord().rankId = rankId;
        const RankIcon& icon = badge(startBattle());
        const engine::Rect name = stageBox(*icon.text), insignia = stageBox(*icon.icon),
                           billet = stageBox(*icon.billet);
        EXPECT_GE(name.x, insignia.right() + kMargin) << icon.text->text();
        EXPECT_LE(name.right(), billet.right() - kPointedEnd) << icon.text->text();
        EXPECT_GE(name.y, billet.y) << icon.text->text();
        EXPECT_LE(name.bottom(), billet.bottom()) << icon.text->text();
    }
}

TEST_F(Ranks, APressOnTheDimmingOrTheWindowOutsideItsButtonsDoesNothing) {
    GameScreen& screen = startBattle();
    int taps = 0;
    const engine::Connection tapCounter = session().events.eventHurtEnemy.connect([&taps] { ++taps; });
    // Stands out of the windows on the right; unshaded, a tap on it hurts it.
    placeEnemy(1000, 1100, 240);
    frame();
    const engine::Point onEnemy{1000, 280};
    pressAt(onEnemy);
    ASSERT_EQ(taps, 1);

    struct Case {
        void (GameScreen::*show)();
        engine::Entity* window;
    };
    for (const Case& c : {Case{&GameScreen::showAllRanks, screen.allRanksEntity.get()},
                          Case{&GameScreen::showYesNoRanksPop, screen.yesNoRanksEntity.get()},
                          Case{&GameScreen::showUpgradeRankPop, screen.upgRankEntity.get()}}) {
        model().harnessRecord().upgradePoints = 10;
        (screen.*c.show)();
        frame();
        const std::vector<int> points = panelPoints();
        // The enemy, the badge, the window image between its buttons and a bare corner of the stage.
        for (engine::Point at :
             {onEnemy, kBadge, engine::Point{400, 150}, engine::Point{568, 110}, engine::Point{5, 635}}) {
            pressAt(at);
            EXPECT_TRUE(shown(*c.window, screen));
        }
        EXPECT_EQ(taps, 1);
        EXPECT_EQ(screen.allRanksEntity->parent() != nullptr, c.window == screen.allRanksEntity.get());
        EXPECT_EQ(model().harnessRecord().upgradePoints, 10);
        EXPECT_EQ(panelPoints(), points);
        c.window->detach();
    }
}

TEST_F(Ranks, TheConfirmationShowsTheComingRankAndItsNoChangesNothing) {
    struct Case {
        int rankId;
        const char* insignia;
    };
    // At the last rank a promotion is still offered, under GENERAL's own insignia.
    for (const Case& c : {Case{0, "ranks/rank_2"}, Case{8, "ranks/rank_10"}, Case{9, "ranks/rank_10"}}) {
        model().harnessRecord().rankId = c.rankId;
        GameScreen& screen = startBattle();
        const engine::Entity& window = *screen.yesNoRanksEntity;
        EXPECT_EQ(assetsShown(window),
                  (std::vector<std::string>{"ranks/rank_window", "fonts/gray_font", "fonts/gray_font", c.insignia,
                                            "ranks/yes_left_button", "ranks/no_right_button"}));
        const engine::TextSprite& congratulations = theText("Congratulations! \nYou increase in rank!", window);
        EXPECT_EQ(congratulations.font().path, "fonts/gray_font");
        EXPECT_EQ(congratulations.x.get(), 310);
        EXPECT_EQ(congratulations.y.get(), 100);
        EXPECT_EQ(theText("The current mission will be completed.", window).y.get(), 280);
        const engine::Sprite& insignia = theSprite(c.insignia, window);
        EXPECT_EQ(insignia.x.get(), 310);
        EXPECT_EQ(insignia.y.get(), 228);
        EXPECT_EQ(insignia.anchorX, insignia.naturalWidth() / 2);

        screen.showYesNoRanksPop();
        frame();
        EXPECT_TRUE(shown(*screen.yesNoRanksEntity, screen));
        const int clicks = countSounds("sounds/btn_click");
        pressAt("no");
        EXPECT_EQ(screen.yesNoRanksEntity->parent(), nullptr);
        EXPECT_EQ(screen.upgRankEntity->parent(), nullptr);
        EXPECT_EQ(model().harnessRecord().upgradePoints, 0);
        EXPECT_EQ(model().harnessRecord().rankId, c.rankId);
        // The pressed button comes back at rest, not grown as it was under the finger.
        EXPECT_EQ(theSprite("ranks/no_right_button", window).scaleX.get(), 1);
        EXPECT_EQ(countSounds("sounds/btn_click"), clicks + 1);
    }
}

TEST_F(Ranks, EachPressMovesOnePointAndPressesThatCannotApplyDoNothing) {
    startBattle();
    openAllocation();
    EXPECT_EQ(game().yesNoRanksEntity->parent(), nullptr);
    EXPECT_TRUE(shown(*game().upgRankEntity, game()));
    EXPECT_EQ(model().harnessRecord().upgradePoints, 10);
    EXPECT_EQ(allocation().text->text(), "UPGRADE POINTS: 10");

    // Minus on an empty panel.
    pressAt("crit.minus");
    EXPECT_EQ(panelPoints(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(model().harnessRecord().upgradePoints, 10);

    pressTimes("damage.plus", 4);
    pressTimes("crit.plus", 2);
    pressAt("damage.minus");
    pressTimes("health.plus", 5);
    EXPECT_EQ(panelPoints(), (std::vector<int>{3, 2, 5}));
    EXPECT_EQ(model().harnessRecord().upgradePoints, 0);
    // Plus with an empty pool.
    pressTimes("health.plus", 2);
    EXPECT_EQ(panelPoints(), (std::vector<int>{3, 2, 5}));
    EXPECT_EQ(model().harnessRecord().upgradePoints, 0);
    EXPECT_EQ(allocation().text->text(), "UPGRADE POINTS: 0");
    EXPECT_EQ(allocation().panelDamage->pointText->text(), "3");
    EXPECT_EQ(allocation().panelHealth->pointText->text(), "5");
    // Every press clicked, whether it applied or not.
    EXPECT_EQ(countSounds("sounds/btn_click"), 16);
}

TEST_F(Ranks, TheActiveYesShowsExactlyWhileThePoolIsEmpty) {
    startBattle();
    openAllocation();
    const engine::Sprite& inactive = *hitAt(kYes);
    EXPECT_EQ(inactive.assetName(), "ranks/yes_white_left_button");
    pressTimes("damage.plus", 9);
    EXPECT_FALSE(activeYesShown());
    // The inactive one only clicks.
    pressAt("yes");
    EXPECT_TRUE(shown(*game().upgRankEntity, game()));

    pressAt("damage.plus");
    EXPECT_TRUE(activeYesShown());
    EXPECT_EQ(hitAt(kYes), &allocation().yesBtn->normalSprite);

    pressAt("damage.minus");
    EXPECT_FALSE(activeYesShown());
    EXPECT_EQ(hitAt(kYes), &inactive);
    EXPECT_EQ(model().harnessRecord().upgradePoints, 1);

    // A point taken back between two frames: the yes button still stands until the next frame, but commits
    // nothing.
    pressAt("damage.plus");
    ASSERT_TRUE(activeYesShown());
    tap("damage.minus");
    tap("yes");
    frame();
    EXPECT_EQ(battle(), &game());
    EXPECT_EQ(model().harnessRecord().rankId, 0);
    EXPECT_FALSE(activeYesShown());
}

TEST_F(Ranks, EveryAllocationStartsWithTenPointsAndEmptyPanels) {
    startBattle();
    openAllocation();
    pressTimes("damage.plus", 3);
    pressTimes("health.plus", 4);
    pressAt("no");
    EXPECT_EQ(game().upgRankEntity->parent(), nullptr);
    EXPECT_EQ(panelPoints(), (std::vector<int>{0, 0, 0}));
    // The pool is not given back.
    EXPECT_EQ(model().harnessRecord().upgradePoints, 3);

    openAllocation();
    EXPECT_EQ(game().upgRankEntity->parent(), game().popLayer.get());
    EXPECT_EQ(allocation().text->text(), "UPGRADE POINTS: 10");
    EXPECT_EQ(allocation().panelDamage->pointText->text(), "0");
    EXPECT_EQ(allocation().panelCrit->pointText->text(), "0");
    EXPECT_EQ(allocation().panelHealth->pointText->text(), "0");
    EXPECT_FALSE(activeYesShown());
}

TEST_F(Ranks, TheCommitAddsFivePerPointToEachStartValueInTurn) {
    struct Case {
        int damage, crit, health;
    };
    for (const Case& c : {Case{10, 0, 0}, Case{0, 10, 0}, Case{0, 0, 10}, Case{2, 3, 5}}) {
        model().harnessRecord().init();
        startBattle();
        commit(c.damage, c.crit, c.health);
        EXPECT_EQ(model().harnessRecord().startDamage, 4 + 5 * c.damage);
        EXPECT_EQ(model().harnessRecord().startCrit, 12 + 5 * c.crit);
        EXPECT_EQ(model().harnessRecord().startHealth, 30 + 5 * c.health);
        EXPECT_EQ(model().harnessRecord().tanks[0].damage, model().harnessRecord().startDamage);
        EXPECT_EQ(model().harnessRecord().tanks[0].health, model().harnessRecord().startHealth);
    }
}

TEST_F(Ranks, ACommitRaisesTheRankUpToGeneralAndStillRestartsAtGeneral) {
    struct Case {
        int rankId;
        int promoted;
        const char* name;
    };
    for (const Case& c : {Case{0, 1, "CORPORAL"}, Case{8, 9, "GENERAL"}, Case{9, 9, "GENERAL"}}) {
        model().harnessRecord().init();
        model().harnessRecord().rankId = c.rankId;
        startBattle();
        const auto fanfares = [&] {
            const std::vector<std::string> sounds = soundPaths();
            return std::count(sounds.begin(), sounds.end(), "sounds/promotion");
        };
        const auto before = fanfares();
        GameScreen& next = commit(0, 0, 10);
        EXPECT_EQ(fanfares(), before + 1) << "heard once, though two screens listen during the slide";
        EXPECT_EQ(model().harnessRecord().rankId, c.promoted);
        EXPECT_EQ(model().harnessRecord().mission, 2);
        EXPECT_EQ(model().harnessRecord().startHealth, 80);
        EXPECT_EQ(badge(next).text->text(), c.name);
    }
}

TEST_F(Ranks, TheNewBattleScreenStartsTheNextMissionAndTheStoreHoldsIt) {
    GameData& data = model().harnessRecord();
    data.money = 5000;
    data.level = 4;
    data.backgroundId = 2;
    data.bossIndex = 3;
    for (TankData& tank : data.tanks) {
        tank.isOpen = true;
        tank.lvlHealth = tank.lvlDamage = tank.lvlCrit = data.maxHeroLevel;
    }
    ASSERT_TRUE(rank_ladder::isOffered(data));
    startBattle();
    GameScreen& next = commit(4, 3, 3);

    EXPECT_NE(&next, &game());
    EXPECT_EQ(badge(next).text->text(), "CORPORAL");
    EXPECT_EQ(badge(next).icon->assetName(), "ranks/rank_2");
    EXPECT_EQ(data.mission, 2);
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.maxHeroLevel, 38);
    EXPECT_EQ(data.backgroundId, 0);
    EXPECT_EQ(data.bossIndex, 0);
    EXPECT_FALSE(data.tanks[1].isOpen);
    EXPECT_FALSE(data.tanks[2].isOpen);
    EXPECT_EQ(data.tanks[0].lvlDamage, 1);
    EXPECT_EQ(next.heroes.size(), 1U);
    EXPECT_FALSE(rank_ladder::isOffered(data));
    // The new screen's offer shows the rank after the new one.
    EXPECT_EQ(spritesOf("ranks/rank_3", next.yesNoRanksEntity.get()).size(), 1U);
    EXPECT_TRUE(spritesOf("ranks/rank_2", next.yesNoRanksEntity.get()).empty());

    // A restart right after the commit finds the promotion saved.
    GameData reloaded(storage);
    EXPECT_EQ(reloaded.rankId, 1);
    EXPECT_EQ(reloaded.mission, 2);
    EXPECT_EQ(reloaded.maxHeroLevel, 38);
    EXPECT_EQ(reloaded.startDamage, 24);
    EXPECT_EQ(reloaded.startCrit, 27);
    EXPECT_EQ(reloaded.startHealth, 45);
    EXPECT_EQ(reloaded.money, 0);
    EXPECT_FALSE(reloaded.tanks[1].isOpen);
}

TEST_F(Ranks, TheOldScreenRunsUnderTheSlideAndIsGoneWithEverythingItMadeAfterIt) {
    GameScreen& old = startBattle();
    engine::Entity* oldScene = old.owner();
    openAllocation();
    pressTimes("crit.plus", 10);
    pressAt("yes");

    // Detached first, then the new screen slides in over the old one, which still runs.
    EXPECT_EQ(old.upgRankEntity->parent(), nullptr);
    GameScreen& next = *battle();
    ASSERT_NE(&next, &old);
    EXPECT_TRUE(director().isTransitioning());
    EXPECT_EQ(director().topScene(), next.owner());
    wait(0.2);
    EXPECT_TRUE(director().isTransitioning());
    EXPECT_EQ(old.gameLayer->parent(), oldScene);
    const double slid = spriteOf(*oldScene->parent()).y.get();
    EXPECT_GT(slid, 0);
    EXPECT_LT(slid, 640);

    // The outgoing screen offers no second promotion: the record offers none now, so its rank button is gone
    // (and its fade would take the press anyway).
    EXPECT_EQ(old.mainPanel->rankButton->owner()->parent(), nullptr);

    wait(0.25);
    EXPECT_FALSE(director().isTransitioning());
    EXPECT_EQ(screensAlive(), 1);
    EXPECT_EQ(battle(), &next);

    // Presses where the old windows and badge were reach only the new screen.
    for (engine::Point at : {kYes, kNo, kPlusCrit, kClose}) pressAt(at);
    EXPECT_EQ(model().harnessRecord().mission, 2);
    EXPECT_EQ(model().harnessRecord().rankId, 1);
    pressAt("badge");
    EXPECT_TRUE(shown(*next.allRanksEntity, next));
    // The list alone: no question or allocation of either screen, not even under it.
    for (const std::string name : {"yes", "no", "crit.plus"})
        EXPECT_EQ(qa::locateElement(*main, name).error, name + ": not on the screen");
    EXPECT_TRUE(isShown("close"));
}

TEST_F(Ranks, TheOutgoingBattleChangesNothingOfTheNewMission) {
    GameData& data = model().harnessRecord();
    for (TankData& tank : data.tanks) {
        tank.isOpen = true;
        tank.lvlHealth = tank.lvlDamage = tank.lvlCrit = data.maxHeroLevel;
        // The old tanks outlast every shot and deal none until the commit.
        tank.health = tank.currentHealth = 1e12;
        tank.damage = tank.crit = 0;
    }
    // One shot of any boss gun kills a fresh tank many times over.
    data.bossDamage = 1e6;
    GameScreen& old = startBattle(true);
    EnemySpawner& spawner = *old.enemySpawner;
    spawner.enemiesCounter = 50;
    for (engine::Entity* enemy : std::vector<engine::Entity*>(old.enemies))
        enemy->get<Enemy>()->setDamage(1e300, false);
    wait(1.1);
    ASSERT_EQ(old.enemies.size(), 1U);
    engine::Entity& boss = *old.enemies.front();
    ASSERT_TRUE(boss.get<Enemy>()->isBoss);

    openAllocation();
    pressTimes("damage.plus", 10);
    // The boss, at 1 health, fires every gun in the first frame after the commit.
    boss.get<Enemy>()->health = 1;
    boss.forEachChild([](engine::Entity& part) {
        if (Gun* gun = part.get<Gun>()) gun->elapsed = gun->fireRate;
    });
    tap("yes");
    ASSERT_NE(battle(), &old);
    const GameData before = data;
    const int adsBefore = ads.requests();
    frame();
    // The old battle fights on against its own tanks, and nothing of it takes a press any more.
    EXPECT_LT(std::min({old.battleModel().tank(0).currentHealth, old.battleModel().tank(1).currentHealth,
                        old.battleModel().tank(2).currentHealth}),
              1e12);
    EXPECT_EQ(hitAt({418, 600}), &spriteOf(*old.fade));
    // A hit that destroys the boss under the slide.
    boss.get<Enemy>()->setDamage(1, false);
    wait(0.5);
    ASSERT_FALSE(director().isTransitioning());

    // The new screen's hero made tank 1 whole; the locked tanks keep what the reset gave them.
    EXPECT_EQ(data.tanks[0].currentHealth, data.tanks[0].health);
    for (std::size_t i = 1; i < data.tanks.size(); ++i)
        EXPECT_EQ(data.tanks[i].currentHealth, before.tanks[i].currentHealth) << "tank " << i;
    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.level, before.level);
    EXPECT_EQ(data.bossIndex, before.bossIndex);
    EXPECT_EQ(data.bossHealth, before.bossHealth);
    EXPECT_EQ(data.bossDamage, before.bossDamage);
    EXPECT_EQ(data.backgroundId, before.backgroundId);
    EXPECT_EQ(data.saveCount, before.saveCount);
    EXPECT_EQ(ads.requests(), adsBefore);
    EXPECT_EQ(battle()->heroEntities.front()->get<HeroAI>()->state, HeroAI::State::Play);
}

TEST(RankLadder, APromotionIsOfferedOnlyWithEveryTankOpenAtTheCapInEveryStat) {
    engine::MemoryStorage store;
    GameData data(store);
    // Called again before each spoiled case, so that exactly one condition fails at a time.
    const auto allAtCap = [&data] {
        for (TankData& tank : data.tanks) {
            tank.isOpen = true;
            tank.lvlHealth = tank.lvlDamage = tank.lvlCrit = data.maxHeroLevel;
        }
    };
    EXPECT_FALSE(rank_ladder::isOffered(data));
    allAtCap();
    EXPECT_TRUE(rank_ladder::isOffered(data));
    data.tanks[0].lvlDamage = 99;
    EXPECT_TRUE(rank_ladder::isOffered(data));

    // Pointers to members let one loop lower each of the three stats on each of the three tanks,
    // nine cases in all.
    int TankData::*const stats[] = {&TankData::lvlHealth, &TankData::lvlDamage, &TankData::lvlCrit};
    for (std::size_t tank = 0; tank < 3; ++tank) {
        for (int TankData::*stat : stats) {
            allAtCap();
            // One level below the cap on a single stat is already enough to withhold the offer.
            data.tanks[tank].*stat = data.maxHeroLevel - 1;
            EXPECT_FALSE(rank_ladder::isOffered(data)) << "tank " << tank;
        }
        allAtCap();
        data.tanks[tank].isOpen = false;
        EXPECT_FALSE(rank_ladder::isOffered(data)) << "tank " << tank;
    }
    // A check that no tank falls short would hold for an empty list, so having no tanks must count
    // as a no of its own.
    data.tanks.clear();
    EXPECT_FALSE(rank_ladder::isOffered(data));
}

TEST(RankLadder, APromotionClimbsOneRankAndStaysAtGeneralWhateverTheSavedId) {
    engine::MemoryStorage store;
    const GameData data(store);
    struct Case {
        int rankId;
        int promoted;
    };
    // Below 9 the id grows by one, even from outside the table: -4 becomes -3. From 9 upwards it
    // is returned as it is, which also keeps the largest int from overflowing.
    for (const Case& c : {Case{0, 1}, Case{8, 9}, Case{9, 9}, Case{-4, -3}, Case{500, 500},
                          Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}}) {
        EXPECT_EQ(rank_ladder::promoted(data, c.rankId), c.promoted) << c.rankId;
    }
}

}  // namespace
