/*
 * Plays through the loading screen and the title by advancing frames and pressing stage points, as
 * a player would. The fixture's helpers lead from the loading screen, through the real load of the
 * game pack, to the title, or show the title directly. The tests then read the scene tree, sprite
 * positions and scales, the sounds played and the pointer's hit tests to check what is drawn, when
 * it moves and what a press reaches. Several rely on elapsed time, so their waits have to match
 * the lengths of the animations. The options window is tested from the title, including its sound
 * switch and the copying and loading of a save code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/save_code.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/scene/director.hpp"
#include "gui/button.hpp"
#include "gui/options_window.hpp"
#include "gui/progress_bar.hpp"
#include "gui/text_button.hpp"
#include "screens/game_screen.hpp"
#include "screens/menu_screen.hpp"
#include "screens/preloader_screen.hpp"
#include "shell/screen_change.hpp"
#include "support/game_fixture.hpp"

namespace {

// What the title shows, in drawing order: the sound button lies on the mute button.
const std::vector<std::string> kTitleShows = {"main_screen/main_back_left", "main_screen/main_back_right",
                                              "main_screen/tank",           "main_screen/play_button",
                                              "main_screen/more_button",    "main_screen/mute_sound",
                                              "main_screen/sound_button"};

// Adds the routes to each screen on top of the shared game fixture. The helpers return references
// into the scene on top, so these hold good just as long as that screen lives.
class ScreensTest : public GameFixture {
protected:
    engine::Entity& topScene() { return *director().topScene(); }

    // The loading screen as start-up shows it, running its real load of the game pack.
    PreloaderScreen& showPreloader() {
        showScreen(makeScreenScene(std::make_unique<PreloaderScreen>(session(), bootstrapPack(), SB_ASSET_DIR)));
        return *topScene().get<PreloaderScreen>();
    }

    // Frames until the game pack has been handed over; calls `each` after every frame.
    template <class F>
    void loadToEnd(F&& each) {
        // The load is over when the session's pack is no longer the shared one, compared by
        // address. The limit of 600 frames turns a load that never ends into a failure instead of
        // a hang. `each` also runs after the frame that hands the new pack over, so a callback
        // must expect that state.
        for (int i = 0; i < 600 && &pack() == &sharedGamePack(); ++i) {
            frame();
            each();
        }
        ASSERT_NE(&pack(), &sharedGamePack()) << "the game pack never loaded";
    }

    // The loading screen loaded, its play button popped in and pressed: the title is sliding in.
    MenuScreen& pressPlayOnLoadingScreen() {
        showPreloader();
        loadToEnd([] {});
        // The play button pops in after the load, so it gets time to reach its size before it is
        // pressed.
        wait(0.4);
        press(568, 320);
        // The title is already the top scene here, although the loading screen is still sliding
        // away.
        return *topScene().get<MenuScreen>();
    }

    MenuScreen& showTitle() {
        showScreen(makeScreenScene(std::make_unique<MenuScreen>(session())));
        return *topScene().get<MenuScreen>();
    }

    // Shares run from 0 at the left or top edge to 1 at the right or bottom, so (0.5, 0.5) is the
    // image's centre. Going through the world transform makes the result independent of where the
    // sprite has its anchor.
    static engine::Point worldPoint(const engine::Sprite& sprite, double shareX, double shareY) {
        return sprite.worldTransform().apply(sprite.naturalWidth() * shareX, sprite.naturalHeight() * shareY);
    }
};

// Returning an AssertionResult instead of a bool lets a failed check print both the found and the
// wanted point. The tolerance of 1e-9 absorbs rounding in the transforms.
testing::AssertionResult isAt(engine::Point point, double x, double y) {
    if (std::abs(point.x - x) < 1e-9 && std::abs(point.y - y) < 1e-9) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at (" << point.x << ", " << point.y << "), not (" << x << ", " << y
                                       << ")";
}

TEST_F(ScreensTest, LoadingScreenShowsItsThreeElementsThenTheBarFollowsTheRealLoad) {
    PreloaderScreen& preloader = showPreloader();
    const engine::Entity& scene = topScene();
    // The bar's two lines come with its first frame.
    frame();
    EXPECT_EQ(assetsShown(scene),
              (std::vector<std::string>{"loading_back", "loading_text", "bar_back", "bar_front", "hero_1"}));
    EXPECT_FALSE(theSprite("loading_back", scene).pointerEnabled);
    const auto& text = theSprite("loading_text", scene);
    const auto& tank = theSprite("hero_1", scene);
    EXPECT_TRUE(isAt(worldPoint(text, 0.5, 0), 568, 140));
    EXPECT_TRUE(isAt(worldPoint(tank, 0.5, 0.5), 568, 450));

    const std::vector<ProgressBar*> bars = componentsUnder<ProgressBar>(scene);
    ASSERT_EQ(bars.size(), 1U);
    ProgressBar* bar = bars.front();
    // Equal addresses show that the bar refers to the screen's own progress value, so nothing has
    // to copy it over each frame.
    EXPECT_EQ(&bar->percent, &preloader.progress);
    EXPECT_EQ(bar->backLine.assetName(), "bar_back");
    EXPECT_EQ(bar->frontLine.assetName(), "bar_front");

    std::vector<double> shown;
    loadToEnd([&] {
        // The frame that hands over the pack also replaces the bar with the play button, so it is
        // left out of the record.
        if (&pack() != &sharedGamePack()) return;
        shown.push_back(preloader.progress);
        ASSERT_TRUE(bar->frontLine.scissor);
        // The front line is clipped and not stretched: at a progress of 0.25 its scissor is a
        // quarter of the bar's width.
        EXPECT_DOUBLE_EQ(bar->frontLine.scissor->width, preloader.progress * bar->width);
    });
    EXPECT_TRUE(isAt(worldPoint(bar->backLine, 0.5, 0.5), 568, 320));
    // Equal neighbours are allowed, since a frame may pass without progress, but the bar must not
    // go back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // A set drops repeats, so this asks for at least four different values. A bar that jumped from
    // 0 straight to 1 would fail.
    EXPECT_GT(std::set<double>(shown.begin(), shown.end()).size(), 3u) << "the bar should move in steps";
    EXPECT_DOUBLE_EQ(preloader.progress, 1);
}

TEST_F(ScreensTest, LoadedScreenSwapsItsElementsForAPoppingPlayButton) {
    showPreloader();
    loadToEnd([] {});
    const engine::Entity& scene = topScene();
    EXPECT_EQ(assetsShown(scene), (std::vector<std::string>{"loading_back", "main_screen/play_button"}))
        << "the play button stands on the backdrop";
    const std::vector<Button*> buttons = componentsUnder<Button>(scene);
    ASSERT_EQ(buttons.size(), 1U);
    Button* button = buttons.front();
    EXPECT_EQ(button->normalSprite.assetName(), "main_screen/play_button");
    EXPECT_DOUBLE_EQ(button->normalSprite.x, 568);
    EXPECT_DOUBLE_EQ(button->normalSprite.y, 320);

    double largest = button->normalSprite.scaleX;
    // The pop has hardly begun at this point. Without this check a button that appeared at full
    // size could not be told from one that grows.
    EXPECT_LT(largest, 0.2);
    // Runs until the scale's own animation ends, so the loop does not depend on its length.
    while (button->normalSprite.scaleX.isAnimating()) {
        frame();
        largest = std::max(largest, button->normalSprite.scaleX.get());
        EXPECT_DOUBLE_EQ(button->normalSprite.scaleY, button->normalSprite.scaleX);
    }
    // Back-out easing passes its target before it settles, so the peak has to lie above the final
    // scale of 1.
    EXPECT_GT(largest, 1.05) << "back-out overshoots";
    EXPECT_DOUBLE_EQ(button->normalSprite.scaleX, 1);
}

TEST_F(ScreensTest, PlayOnTheLoadingScreenBuildsTheTitleBeforeItSlidesInAndDropsTheLoadingScreenAfter) {
    MenuScreen& title = pressPlayOnLoadingScreen();
    // The exact list also fixes the order: the title's music starts before the click of the button
    // that opened it is recorded.
    EXPECT_EQ(soundPaths(), (std::vector<std::string>{"empty", "sounds/defence_line", "sounds/btn_click"}));
    EXPECT_TRUE(director().isTransitioning());
    // Both screens exist during the slide, the old one being dropped when the transition ends.
    EXPECT_EQ(screensAlive(), 2);

    const engine::Entity& scene = *title.owner();
    EXPECT_EQ(assetsShown(scene), kTitleShows);
    const auto& left = theSprite("main_screen/main_back_left", scene);
    const auto& right = theSprite("main_screen/main_back_right", scene);
    EXPECT_DOUBLE_EQ(left.x, 0);
    EXPECT_TRUE(isAt(worldPoint(right, 0, 0), worldPoint(left, 1, 0).x, worldPoint(left, 1, 0).y))
        << "the right half goes on where the left one ends";

    const struct {
        const char* image;
        double x, y;
    } elements[] = {{"main_screen/tank", 568, 160},
                    {"main_screen/play_button", 568, 550},
                    {"main_screen/more_button", 190, 550},
                    {"main_screen/mute_sound", 1020, 550},
                    {"main_screen/sound_button", 1020, 550}};
    for (const auto& e : elements) {
        SCOPED_TRACE(e.image);
        const auto& sprite = theSprite(e.image, scene);
        EXPECT_DOUBLE_EQ(sprite.x, e.x);
        EXPECT_DOUBLE_EQ(sprite.y, e.y);
        // With the anchor in the middle, a sprite grows from its centre and x and y are where that
        // centre stands.
        EXPECT_DOUBLE_EQ(sprite.anchorX, sprite.naturalWidth() / 2);
        EXPECT_DOUBLE_EQ(sprite.anchorY, sprite.naturalHeight() / 2);
        // The elements are in the tree from the start but have no size yet, because their pops are
        // still to come.
        EXPECT_DOUBLE_EQ(sprite.scaleX, 0);
        EXPECT_DOUBLE_EQ(sprite.scaleY, 0);
        // Compares two truths: the tank must have no Button and each of the others must have one.
        // The std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(e.image == std::string("main_screen/tank"), sprite.owner()->get<Button>() == nullptr);
    }

    // The loading screen stays pressable while it slides away; its play button must not start a second title.
    frame();
    // The loading screen moves down 640 units in 0.4 s at an even pace. At 60 frames a second one
    // frame is 640 / 60 / 0.4, about 26.7 units, so the press lands on the centre of the moving
    // button.
    const double slid = 640 * kFrame / 0.4;
    press(568, 320 + slid);
    EXPECT_EQ(topScene().get<MenuScreen>(), &title);
    EXPECT_EQ(screensAlive(), 2);

    wait(0.4);
    EXPECT_FALSE(director().isTransitioning());
    EXPECT_EQ(screensAlive(), 1);
    EXPECT_EQ(topScene().get<MenuScreen>(), &title);
    const auto paths = soundPaths();
    // A second title would have started the music again, so one start of each sound confirms that
    // the second press built nothing.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "sounds/defence_line"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "empty"), 1);
}

TEST_F(ScreensTest, TitlePopsOnItsScheduleCountedFromThePressOnTheLoadingScreen) {
    MenuScreen& title = pressPlayOnLoadingScreen();
    const double pressedAt = elapsed();
    const struct {
        const char* image;
        double start;
    } pops[] = {{"main_screen/tank", 0.6},
                {"main_screen/play_button", 1.2},
                {"main_screen/more_button", 1.4},
                {"main_screen/mute_sound", 1.6},
                {"main_screen/sound_button", 1.6}};
    double began[std::size(pops)] = {};
    double largest[std::size(pops)] = {};
    // The last pops begin at 1.6 s, which leaves 0.6 s for them to overshoot and settle.
    while (elapsed() - pressedAt < 2.2) {
        frame();
        for (std::size_t i = 0; i < std::size(pops); ++i) {
            const auto& sprite = theSprite(pops[i].image, *title.owner());
            // Zero marks a pop not yet seen, so just the first frame with a visible size is
            // recorded.
            if (began[i] == 0 && sprite.scaleX > 0) began[i] = elapsed() - pressedAt;
            largest[i] = std::max(largest[i], sprite.scaleX.get());
        }
    }
    for (std::size_t i = 0; i < std::size(pops); ++i) {
        SCOPED_TRACE(pops[i].image);
        EXPECT_GE(began[i], pops[i].start - 1e-9);
        // A start is noticed on the first frame at or after its time, so it may be late by less
        // than one frame. The tank, due at 0.6, must show in the range from 0.6 to 0.6 + kFrame.
        EXPECT_LT(began[i], pops[i].start + kFrame);
        EXPECT_GT(largest[i], 1.05);
        const auto& sprite = theSprite(pops[i].image, *title.owner());
        EXPECT_DOUBLE_EQ(sprite.scaleX, 1);
        EXPECT_DOUBLE_EQ(sprite.scaleY, 1);
    }
}

TEST_F(ScreensTest, TitleMusicLoopsAndFadesInToFourTenths) {
    MenuScreen& title = showTitle();
    ASSERT_NE(title.music, nullptr);
    EXPECT_EQ(title.music->path(), "sounds/defence_line");
    EXPECT_TRUE(title.music->looping());
    EXPECT_DOUBLE_EQ(title.music->volume, 0);

    // The volume climbs evenly to 0.4 within half a second: 0.2 at 0.25 s, 0.4 at 0.5 s, and still
    // 0.4 at 3 s, so it neither overshoots nor fades again.
    const struct { double at, volume; } ramp[] = {{0.25, 0.2}, {0.5, 0.4}, {3, 0.4}};
    double now = 0;
    for (const auto& point : ramp) {
        // The points are absolute times, so the waits are the differences between them: 0.25, 0.25
        // and 2.5 s.
        wait(point.at - now);
        now = point.at;
        EXPECT_NEAR(title.music->volume, point.volume, 1e-9) << "at " << point.at;
    }
    EXPECT_TRUE(title.music->isPlaying());
}

TEST_F(ScreensTest, SoundSwitchFadesTheMasterVolumeAndSwapsTheButtons) {
    MenuScreen& title = showTitle();
    // Long enough for the pops to finish. A button that is still growing would not yet be at its
    // full pressable size.
    wait(2.1);
    const engine::Entity& scene = *title.owner();
    auto& masterVolume = engine().audio().masterVolume;
    const auto& sound = theSprite("main_screen/sound_button", scene);
    ASSERT_EQ(engine().pointer().hitTest(1020, 550), &sound);

    press(1020, 550);
    EXPECT_FALSE(session().isOnSound);
    // Half of the 0.3 s fade, so the volume should be halfway between 1 and 0.
    wait(0.15);
    EXPECT_NEAR(masterVolume, 0.5, 1e-9);
    wait(0.15);
    EXPECT_NEAR(masterVolume, 0, 1e-9);
    // The sound button leaves the tree altogether, which uncovers the mute button at the same
    // point for the next press.
    EXPECT_EQ(sound.owner()->parent(), nullptr);
    const auto* mute = engine().pointer().hitTest(1020, 550);
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->assetName(), "main_screen/mute_sound");

    press(1020, 550);
    EXPECT_TRUE(session().isOnSound);
    wait(0.15);
    EXPECT_NEAR(masterVolume, 0.5, 1e-9);
    wait(0.15);
    EXPECT_NEAR(masterVolume, 1, 1e-9);
    EXPECT_EQ(assetsShown(scene), kTitleShows) << "back on the mute button";
    EXPECT_EQ(engine().pointer().hitTest(1020, 550), &sound);
    // It left the tree grown under the finger; it comes back at rest.
    EXPECT_DOUBLE_EQ(sound.scaleX, 1);

    const auto paths = soundPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "sounds/btn_click"), 2);
}

// The options window's rows and its question's answers, at their stage points.
constexpr engine::Point kSoundRow{568, 141};
constexpr engine::Point kCopyRow{568, 207};
constexpr engine::Point kLoadRow{568, 273};
// Rows stand 66 units apart, so this one is two steps below the load row.
constexpr engine::Point kCloseRow{568, 405};
constexpr engine::Point kYes{568, 330};
constexpr engine::Point kNo{568, 400};

TEST_F(ScreensTest, MoreOpensTheOptionsWindowWhoseSwitchTurnsTheSoundAndIsRemembered) {
    MenuScreen& title = showTitle();
    wait(2.1);
    const engine::Entity& scene = *title.owner();
    const auto& sound = theSprite("main_screen/sound_button", scene);

    press(190, 550);
    frame();
    ASSERT_TRUE(title.options->isOpen());
    EXPECT_EQ(topScene().get<MenuScreen>(), &title);
    // The sound button lies at this point in the title, so the sound would turn off if the press
    // went through the window.
    press(1020, 550);
    EXPECT_TRUE(session().isOnSound) << "the dimming takes the presses meant for the title";

    press(kSoundRow.x, kSoundRow.y);
    frame();
    EXPECT_FALSE(session().isOnSound);
    // The setting is checked before the fade has run, so it must be stored at the press itself.
    EXPECT_EQ(main->settings->getBool("sound"), false);
    EXPECT_EQ(title.options->rowButtons[0]->text.text(), "SOUND: OFF");
    EXPECT_EQ(sound.owner()->parent(), nullptr) << "the title's switch follows";
    wait(0.3);
    EXPECT_NEAR(engine().audio().masterVolume, 0, 1e-9);

    press(kSoundRow.x, kSoundRow.y);
    frame();
    EXPECT_TRUE(session().isOnSound);
    EXPECT_EQ(main->settings->getBool("sound"), true);
    EXPECT_EQ(sound.owner()->parent(), &scene);
    // The sound button is back in the tree, yet it must stay below the open window and out of
    // reach.
    press(1020, 550);
    EXPECT_TRUE(session().isOnSound) << "the switch comes back under the window";
    EXPECT_TRUE(title.options->isOpen());

    press(kCloseRow.x, kCloseRow.y);
    EXPECT_FALSE(title.options->isOpen());
    EXPECT_EQ(engine().pointer().hitTest(1020, 550), &sound);
}

TEST_F(ScreensTest, TheSaveCodeIsCopiedAndLoadsOnlyOnceThePlayerSaysYes) {
    MenuScreen& title = showTitle();
    wait(2.1);
    OptionsWindow& options = *title.options;
    GameData& data = model().harnessRecord();
    data.money = 321.5;
    data.level = 4;
    press(190, 550);
    press(kCopyRow.x, kCopyRow.y);
    EXPECT_NE(options.message->text().find("copied"), std::string::npos);
    std::optional<std::string> copied;
    // The callback has to run during this call, since `copied` is compared on the next line. It
    // stays empty if nothing was on the clipboard.
    platform().pasteText([&](std::optional<std::string> text) { copied = std::move(text); });
    EXPECT_EQ(copied, save_code::of(data));

    // No: nothing changes.
    data.money = 5;
    // The money now differs from the copied 321.5, so a load that did not wait for the answer
    // would be noticed.
    press(kLoadRow.x, kLoadRow.y);
    ASSERT_TRUE(options.isConfirming());
    press(kNo.x, kNo.y);
    EXPECT_FALSE(options.isConfirming());
    EXPECT_EQ(data.money, 5);

    // Yes: the code's game, saved.
    press(kLoadRow.x, kLoadRow.y);
    press(kYes.x, kYes.y);
    EXPECT_EQ(data.money, 321.5);
    EXPECT_EQ(data.level, 4);
    // Read from the store and not from the record, to show that the accepted game was saved at
    // once.
    EXPECT_EQ(storage.getDouble("money", 0), 321.5);
    EXPECT_EQ(options.message->text(), "The game of the save code is loaded.");

    // A code that does not read: its reason, no question, nothing changed.
    const int saves = storage.commitCount();
    // Replaces the clipboard's good code with one that lacks its last three characters, which
    // leaves the checksum incomplete.
    platform().copyText(copied->substr(0, copied->size() - 3), [](bool) {});
    press(kLoadRow.x, kLoadRow.y);
    EXPECT_FALSE(options.isConfirming());
    // Just the first 20 characters are compared, which is enough to recognise the reason.
    EXPECT_EQ(options.message->text().substr(0, 20), std::string(save_code::kDamaged).substr(0, 20));
    EXPECT_EQ(storage.commitCount(), saves);
    EXPECT_EQ(data.money, 321.5);
}

TEST_F(ScreensTest, TitlePlayLeadsToOneBattleScreen) {
    showTitle();
    wait(2.1);

    press(568, 550);
    auto* battle = topScene().get<GameScreen>();
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(director().isTransitioning());
    frame();
    // The title has slid down by one frame's share, about 26.7 units, so this hits its play button
    // again at the new place. The same battle must remain on top.
    press(568, 550 + 640 * kFrame / 0.4);
    EXPECT_EQ(topScene().get<GameScreen>(), battle);

    wait(0.4);
    EXPECT_EQ(screensAlive(), 1);
    EXPECT_EQ(qa::topBattle(*main), battle);
}

}  // namespace
