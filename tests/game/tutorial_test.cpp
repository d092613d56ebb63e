/*
 * Plays the battle's tutorial in a real GameScreen, frame by frame, and checks when its six queued
 * steps appear, what completes them and how they leave. Each test calls startBattle first, since
 * the other helpers reach the screen, its queue and its steps through the pointer it stores.
 * advanceTo plays the steps before the wanted one through completeFront, runUntil and runTo move
 * time on, and expectAt compares the time reached with the one due. Presses go through the
 * engine's hit test, so covering fills and sprites that let presses through matter as they do in
 * play.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "angar/angar.hpp"
#include "angar/panels/unlock_panel.hpp"
#include "angar/panels/upgrade_panel.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/sprite_geometry.hpp"
#include "gui/main_panel.hpp"
#include "gui/skill_button.hpp"
#include "qa/stage_space.hpp"
#include "screens/game_screen.hpp"
#include "shell/screen_change.hpp"
#include "support/game_fixture.hpp"
#include "tutorial/angar_tutorial.hpp"
#include "tutorial/back_to_game_tutorial.hpp"
#include "tutorial/hurt_enemy_tutorial.hpp"
#include "tutorial/open_tanks_tutorial.hpp"
#include "tutorial/skill_tutorial.hpp"
#include "tutorial/tutorial_manager.hpp"
#include "tutorial/tutorial_step.hpp"
#include "tutorial/welcome_tutorial.hpp"
#include "units/enemies/click_hurt.hpp"
#include "units/enemies/enemy.hpp"
#include "units/enemies/enemy_spawner.hpp"

namespace {

// Stage points of the panel's buttons, and a point of the stage that holds nothing of the battle's.
constexpr engine::Point kGarage{42, 572};
constexpr engine::Point kRepair{418, 567};
constexpr engine::Point kOpenGround{600, 450};
// Where the tip of the finger's hand lands from the top-left corner of its frames.
constexpr engine::Point kFingerTip{100, 118};
// Slack for frame times. The clock is a sum of 1/60 steps and can end a hair under a round value,
// so without it runTo could run one frame too many and expectAt could refuse a change that came on
// time.
constexpr double kTime = 1e-9;

// Pointers, so that a caller can both count listeners and emit. The order fixes which slot of
// listenerCounts belongs to which event.
std::array<engine::Signal<>*, 5> allEvents(TutorialEvents& events) {
    return {&events.eventHurtEnemy, &events.eventSkillOn, &events.eventEnterAngar, &events.eventUpgradeTank,
            &events.eventBackToGame};
}

// Two results can be compared whole with ==, which tells whether listeners were added to or
// removed from any of the five events.
std::array<std::size_t, 5> listenerCounts(TutorialEvents& run) {
    std::array<std::size_t, 5> counts{};
    const auto events = allEvents(run);
    for (std::size_t i = 0; i < events.size(); ++i) counts[i] = events[i]->listenerCount();
    return counts;
}

// A new game's battle with its tutorial. The field is the test's: the spawner is taken out after the first
// frame with the enemies it sent, and enemies are placed by hand.
class Tutor : public GameFixture {
protected:
    // The raw pointer is taken before the screen's ownership moves into the scene. Two frames pass
    // in here, and a test may call it again to put a new battle in place of the old one, after
    // which game() means the new one.
    GameScreen& startBattle() {
        auto screen = std::make_unique<GameScreen>(session());
        game_ = screen.get();
        showScreen(makeScreenScene(std::move(screen)));
        frame();
        // The spawner goes before the enemies are cleared, so it cannot refill the field, and the
        // screen's own pointer to it is nulled along with it.
        game_->gameLayer->remove<EnemySpawner>();
        game_->enemySpawner = nullptr;
        for (engine::Entity* enemy : game_->enemies) enemy->detach();
        game_->enemies.clear();
        frame();
        return *game_;
    }
    GameScreen& game() { return *game_; }

    // A mirrored "tanks/tank_1" (186 x 96) that fires nothing, its image's top-right corner at (x, y).
    engine::Entity& placeEnemy(double health, double x = 1000, double y = 240) {
        // The fixture owns the entity while the layer and the screen's list just refer to it. It
        // lives on the heap, so the returned reference stays good when the vector grows.
        auto& entity = *enemies_.emplace_back(std::make_unique<engine::Entity>());
        auto& image = entity.add<engine::ImageSprite>(pack().image("tanks/tank_1"));
        // Mirroring turns the image about its x, so it extends to the left: with the defaults it
        // covers x 814 to 1000 and y 240 to 336. The points (900, 290) and (980, 318) used by the
        // tests are both inside.
        image.scaleX = -1;
        image.setXY(x, y);
        entity.add<Enemy>(std::vector<engine::Entity*>{}).init(health, 0, game(), nullptr);
        entity.add<ClickHurt>();
        game().enemyLayer->addChild(entity);
        game().enemies.push_back(&entity);
        return entity;
    }
    static double healthOf(const engine::Entity& enemy) { return enemy.get<Enemy>()->health.toDouble(); }

    // A snapshot in drawing order, so comparing it with a list checks what lies over what as well
    // as what is there.
    static std::vector<engine::Entity*> children(const engine::Entity& parent) {
        std::vector<engine::Entity*> list;
        parent.forEachChild([&](engine::Entity& child) { list.push_back(&child); });
        return list;
    }
    static engine::Sprite& spriteOf(const engine::Entity& entity) { return *engine::spriteOf(entity); }

    // Needs a battle whose tutorial is not complete: a screen built after completion has no
    // manager, and tests of that case ask the layer directly.
    TutorialManager& manager() { return *game().tutorialLayer->get<TutorialManager>(); }

    // The step waiting for the player: the first of the queue, once attached.
    engine::Entity* front() {
        // Between two steps the next one is already first in the queue but not yet on the layer,
        // and the result is null. That is why tests read the queue itself right after a
        // completion.
        if (manager().tutorials.empty()) return nullptr;
        engine::Entity* step = manager().tutorials.front();
        return step->parent() ? step : nullptr;
    }
    // Gives an empty string in the gap between steps, so waiting for a name needs no null check.
    std::string frontName() { return front() ? front()->get<TutorialStep>()->typeName() : ""; }
    // The step components on the stage, in drawing order.
    std::vector<std::string> attached() {
        // Unlike frontName this also lists a completed step that is still hiding, so two names can
        // be present at once.
        std::vector<std::string> names;
        for (const engine::Entity* step : children(*game().tutorialLayer))
            names.emplace_back(step->get<TutorialStep>()->typeName());
        return names;
    }

    // Runs frames until `done` holds (at most a minute) and returns the time then, counted from the battle's
    // first frame.
    double runUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so no time passes when it already holds. 3600
        // frames of 1/60 s make the minute; after that the check below fails but the test goes on.
        for (int i = 0; i < 3600 && !done(); ++i) frame();
        EXPECT_TRUE(done()) << "still waiting at " << elapsed();
        return elapsed();
    }
    double runUntilFront(const std::string& name) {
        return runUntil([&] { return frontName() == name; });
    }
    // Until `seconds` after `from`.
    void runTo(double from, double seconds) {
        while (elapsed() < from + seconds - kTime) frame();
    }
    // A timed change comes in the first frame that reaches its time.
    static void expectAt(double actual, double expected) {
        // Accepts a window of one frame: a change due at 2.3 s passes when seen from 2.3 s up to
        // about 2.3167 s.
        EXPECT_GE(actual, expected - kTime);
        EXPECT_LT(actual, expected + kFrame + kTime);
    }

    void pressAt(engine::Point at) { press(at.x, at.y); }
    // The hit test works in window coordinates, so the stage point is mapped first. The result is
    // null where no sprite takes the press.
    engine::Sprite* hitAt(engine::Point at) {
        const engine::Point window = qa::stageToWindow(*main, at);
        return engine().pointer().hitTest(window.x, window.y);
    }
    // The bounds are measured against the main container, which gives the centre in the stage
    // coordinates that pressAt takes.
    engine::Point centreOf(const engine::Sprite& sprite) {
        const engine::Rect box = engine::spriteGeometry(sprite, engine::spriteOf(*main->container)).bounds;
        return {box.x + box.width / 2, box.y + box.height / 2};
    }
    // Whether a press at the finger's tip (mirrored with its frames) lands on `target` or one of its parts.
    bool pointsAt(const engine::Entity& finger, const engine::Entity& target) {
        // The scale carries the mirroring into the offset: a hand at (880, 200) with scale 1 has
        // its tip at (980, 318), and one at (420, 140) with scaleX -1 has it at (320, 258).
        const engine::Sprite& hand = spriteOf(finger);
        const engine::Sprite* hit =
            hitAt({hand.x + hand.scaleX * kFingerTip.x, hand.y + hand.scaleY * kFingerTip.y});
        // The press may land on a part drawn over the target, so a sprite owned by a descendant
        // counts too.
        return hit && (hit->owner() == &target || target.isAncestorOf(*hit->owner()));
    }

    Angar& angar() { return *game().mainPanel->angarEntity->get<Angar>(); }
    // A press here buys the first tank's damage upgrade, which is the action the hangar step waits
    // for. The hangar must be open.
    engine::Point damagePrice() { return centreOf(spriteOf(*angar().upgradePanels[0]->inactives[0])); }

    // Does what the step waiting now asks for, the quick way where the road does not matter.
    void completeFront() {
        // Needs a step on the layer, so callers wait for front() first. The kind of step is told
        // by its component, and the name separates the two pointing steps.
        const std::string name = frontName();
        engine::Entity& step = *front();
        if (auto* prompt = step.get<ContinueStep>()) {
            // Presses before the prompt is attached are ignored, so the one that counts has to
            // wait for it.
            runUntil([&] { return prompt->contin->owner()->parent() == &step; });
            pressAt(kOpenGround);
        } else if (auto* pointing = step.get<PointingStep>()) {
            // The step listens from the moment its finger shows. Emitting the events directly then
            // spares the test an enemy and a ready skill: eight hits for the enemy step, one
            // signal for the skill step.
            runUntil([&] { return pointing->finger != nullptr; });
            const bool hurt = name == "HurtEnemyTutorial";
            for (int i = 0; i < (hurt ? 8 : 1); ++i)
                (hurt ? session().events.eventHurtEnemy : session().events.eventSkillOn).emit();
        } else if (auto* angarStep = step.get<AngarTutorial>()) {
            // Ten coins start the step and are enough for the upgrade bought below. A larger sum
            // set by the test is kept.
            if (model().harnessRecord().money < 10) model().harnessRecord().money = 10;
            runUntil([&] { return angarStep->finger != nullptr; });
            // Until the step has heard of the hangar opening, its finger is not mirrored.
            if (spriteOf(*angarStep->finger).scaleX.get() > 0) {
                // The step must hear an opening that comes after its finger. If the hangar is
                // already open, the first press closes it and the second opens it again.
                if (game().isAngar) pressAt(kGarage);
                pressAt(kGarage);
                frame();
            }
            pressAt(damagePrice());
        } else {
            // What remains is the last step. The handler is called directly because the fill of
            // the step before may still lie over the back button.
            game().mainPanel->onClickBack();
        }
    }
    // Plays the steps before `name` and waits until it is attached.
    void advanceTo(const std::string& name) {
        // Six passes are enough for six steps, one completed in each. With a name that never comes
        // the loop still ends, and the wait below reports the failure.
        for (int i = 0; i < 6 && frontName() != name; ++i) {
            runUntil([&] { return front() != nullptr; });
            // Asked again because the wait above may just have brought the wanted step, which must
            // not be completed.
            if (frontName() != name) completeFront();
        }
        runUntilFront(name);
    }

private:
    // Not owned: the scene owns the screen, and this follows the last call of startBattle.
    GameScreen* game_ = nullptr;
    std::vector<std::unique_ptr<engine::Entity>> enemies_;
};

TEST_F(Tutor, TheWelcomeComesAfterOneSecondAndIgnoresEveryPressUntilItsPromptShows) {
    startBattle();
    const engine::Entity& enemy = placeEnemy(1000);
    // The whole queue is built with the screen, while the layer stays empty until the first step
    // is due.
    EXPECT_EQ(manager().tutorials.size(), 6U);
    EXPECT_TRUE(attached().empty());
    const double attachedAt = runUntilFront("WelcomeTutorial");
    expectAt(attachedAt, 1);
    // runUntil returns the time at the end of the frame that attached the step, so one frame less
    // is the moment from which the step's own times are counted.
    const double start = attachedAt - kFrame;

    auto& welcome = *front()->get<WelcomeTutorial>();
    // The order puts the fill beneath the girl and the bubble, and the prompt is not attached yet.
    EXPECT_EQ(children(*front()),
              (std::vector<engine::Entity*>{welcome.fill->owner(), welcome.girl->owner(), welcome.mind->owner()}));
    EXPECT_EQ(welcome.fill->color, 0x000000U);
    EXPECT_EQ(spriteOf(*welcome.fill->owner()).naturalWidth(), 1136);
    EXPECT_EQ(spriteOf(*welcome.fill->owner()).naturalHeight(), 640);
    EXPECT_EQ(welcome.text->assetName(), "tutorials/welcome_text");

    // Until the prompt, every press lands on the fill and does nothing: not the enemy, the garage or the
    // step.
    wait(1);
    for (engine::Point at : {engine::Point{900, 290}, kGarage, kRepair, kOpenGround}) {
        EXPECT_EQ(hitAt(at), welcome.fill);
        pressAt(at);
        frame();
    }
    EXPECT_EQ(healthOf(enemy), 1000);
    EXPECT_FALSE(game().isAngar);
    EXPECT_EQ(manager().tutorials.size(), 6U);
    EXPECT_EQ(frontName(), "WelcomeTutorial");

    expectAt(runUntil([&] { return welcome.contin->owner()->parent() == front(); }), start + 2.3);
    EXPECT_EQ(children(*front()).back(), welcome.contin->owner());
    pressAt(kOpenGround);
    // No frame runs between the press and this check: the press itself takes the step off the
    // queue. The next step is then first, though not yet attached.
    EXPECT_EQ(manager().tutorials.size(), 5U);
    EXPECT_EQ(manager().tutorials.front()->get<TutorialStep>()->typeName(), std::string("HurtEnemyTutorial"));
    EXPECT_FALSE(model().harnessRecord().isTutorComplete);
}

// The common show, with the welcome's fill and prompt: times from the frame in which the step was attached.
TEST_F(Tutor, AStepShowsTheGirlThenTheBubbleThenItsPrompt) {
    startBattle();
    const double start = runUntilFront("WelcomeTutorial") - kFrame;
    auto& welcome = *front()->get<WelcomeTutorial>();
    const engine::Sprite& girl = *welcome.girl;
    const engine::Sprite& mind = *welcome.mind;
    EXPECT_EQ(girl.assetName(), "tutorials/girl");
    EXPECT_EQ(mind.assetName(), "tutorials/mind");
    EXPECT_FALSE(girl.pointerEnabled);
    EXPECT_FALSE(mind.pointerEnabled);
    EXPECT_EQ(girl.y.get(), 300);
    EXPECT_EQ(mind.x.get(), 450);
    EXPECT_EQ(mind.y.get(), 200);
    EXPECT_EQ(welcome.text->x.get(), 268);
    EXPECT_EQ(welcome.text->y.get(), 110);
    EXPECT_EQ(welcome.text->owner()->parent(), mind.owner());

    // The girl slides from -200 to 120 in 0.2 s, so at 0.1 s she has covered 310 of 320 and stands
    // at 110. The fill rises evenly to 0.5 in 0.3 s, about 0.167 at 0.1 s. The bubble starts at
    // 0.3 s, is half clear at 0.5 s and full at 0.7 s.
    const struct {
        double at;
        double girlX, mindAlpha, fillAlpha;
        // Wide in the middle of the slide, where one frame moves her by more than 5. Zero at 0.25
        // s, where she must stand exactly on 120.
        double girlTolerance;
    } timeline[] = {
        // Exponential-out: 97 % of the way at half the slide's time.
        {0.1, -200 + 320 * (1 - 1.0 / 32), 0, 0.5 / 3, 5},
        {0.25, 120, 0, 0.5 * 0.25 / 0.3, 0},
        {0.3, 120, 0, 0.5, 0.02},
        {0.5, 120, 0.5, 0.5, 0.05},
        {0.7, 120, 1, 0.5, 0.001},
    };
    for (const auto& sample : timeline) {
        // Time runs forward only, so the samples have to be in ascending order.
        runTo(start, sample.at);
        EXPECT_NEAR(girl.x.get(), sample.girlX, sample.girlTolerance) << sample.at;
        EXPECT_NEAR(mind.alpha.get(), sample.mindAlpha, 0.05) << sample.at;
        EXPECT_NEAR(welcome.fill->alpha.get(), sample.fillAlpha, 0.03) << sample.at;
    }

    // The prompt swings from clear to full in 0.6 s and back in the next 0.6 s, without end.
    const double shown = runUntil([&] { return welcome.contin->owner()->parent() != nullptr; });
    expectAt(shown, start + 2.3);
    const double prompt = shown - kFrame;
    EXPECT_EQ(welcome.contin->x.get(), 350);
    EXPECT_EQ(welcome.contin->y.get(), 320);
    EXPECT_FALSE(welcome.contin->pointerEnabled);
    // One swing up and back takes 1.2 s, so 1.5 s is 0.3 s into the second one and half clear
    // again. Alpha changes by about 0.028 a frame, which the tolerance of 0.05 covers.
    for (const auto& [at, alpha] : {std::pair{0.3, 0.5}, {0.6, 1.0}, {1.2, 0.0}, {1.5, 0.5}, {1.8, 1.0}}) {
        runTo(prompt, at);
        EXPECT_NEAR(welcome.contin->alpha.get(), alpha, 0.05) << at;
    }
}

TEST_F(Tutor, TheWelcomeHidesInItsOwnWayAndASecondPressChangesNothing) {
    startBattle();
    advanceTo("WelcomeTutorial");
    engine::Entity& step = *front();
    auto& welcome = *step.get<WelcomeTutorial>();
    runUntil([&] { return welcome.contin->owner()->parent() != nullptr; });
    pressAt(kOpenGround);
    // The press is handled between frames, so the hiding times count from here with no frame taken
    // off.
    const double pressed = elapsed();
    EXPECT_EQ(welcome.contin->owner()->parent(), nullptr);

    runTo(pressed, 0.1);
    pressAt(kOpenGround);
    // A copy, compared with the live queue at the end: a second press that completed another step
    // would make them differ.
    const auto queue = manager().tutorials;
    EXPECT_EQ(queue.size(), 5U);
    EXPECT_EQ(queue.back()->get<TutorialStep>()->typeName(), std::string("BackToGameTutorial"));

    runTo(pressed, 0.2);
    EXPECT_NEAR(welcome.mind->alpha.get(), 0, 1e-9);
    // The fill still has its full 0.5 here, so its fade begins later than the bubble's and is over
    // by 0.7 s.
    runTo(pressed, 0.45);
    EXPECT_NEAR(welcome.fill->alpha.get(), 0.5, 1e-9);
    runTo(pressed, 0.5);
    EXPECT_NEAR(welcome.girl->x.get(), -200, 1e-9);
    runTo(pressed, 0.7);
    EXPECT_NEAR(welcome.fill->alpha.get(), 0, 1e-9);
    EXPECT_EQ(step.parent(), game().tutorialLayer.get()) << "the fill goes on taking presses";
    expectAt(runUntil([&] { return step.parent() == nullptr; }), pressed + 0.8);

    // The next step waits for 2 s after the press, long after the old one left at 0.8 s, so it
    // stands alone on the layer.
    expectAt(runUntilFront("HurtEnemyTutorial"), pressed + 2);
    EXPECT_EQ(attached(), std::vector<std::string>{"HurtEnemyTutorial"});
    EXPECT_EQ(manager().tutorials, queue);
}

TEST_F(Tutor, TheEighthTapAfterTheFingerShowsCompletesTheEnemyStep) {
    startBattle();
    // Enough health for the enemy to outlive every tap of the test.
    const engine::Entity& enemy = placeEnemy(1e6);
    advanceTo("HurtEnemyTutorial");
    const double start = elapsed() - kFrame;
    auto& hurt = *front()->get<HurtEnemyTutorial>();
    EXPECT_EQ(hurt.text->assetName(), "tutorials/enemy");
    EXPECT_EQ(hurt.text->x.get(), 270);
    EXPECT_EQ(hurt.text->y.get(), 110);

    // Where the finger will point: on the enemy in the first slot. The girl and her bubble let taps through.
    const engine::Point target{980, 318};
    // These taps do hurt the enemy, which shows that they reach it, yet the step's counter stays
    // at 8 because it listens only once the finger shows.
    pressAt(target);
    pressAt(target);
    EXPECT_LT(healthOf(enemy), 1e6);
    EXPECT_EQ(hurt.counter, 8) << "taps before the finger do not count";
    expectAt(runUntil([&] { return hurt.finger != nullptr; }), start + 1.1);
    EXPECT_EQ(children(*front()).back(), hurt.finger.get());
    EXPECT_EQ(spriteOf(*hurt.finger).x.get(), 880);
    EXPECT_EQ(spriteOf(*hurt.finger).y.get(), 200);

    // Seven taps take the counter from 8 to 1, and the next one completes the step at once,
    // without a frame in between.
    for (int tap = 1; tap <= 7; ++tap) pressAt(target);
    EXPECT_EQ(hurt.counter, 1);
    EXPECT_EQ(frontName(), "HurtEnemyTutorial");
    pressAt(target);
    const double done = elapsed();
    EXPECT_EQ(manager().tutorials.front()->get<TutorialStep>()->typeName(), std::string("SkillTutorial"));
    EXPECT_EQ(hurt.finger->parent(), nullptr);
    // A ninth tap would take the counter to -1 if the step still listened.
    pressAt(target);
    EXPECT_EQ(hurt.counter, 0) << "no longer listening";

    // The usual hide, and the skill step 3 s after the completion.
    runTo(done, 0.4);
    EXPECT_NEAR(hurt.mind->alpha.get(), 0, 1e-9);
    runTo(done, 0.5);
    EXPECT_NEAR(hurt.girl->x.get(), -200, 1e-9);
    expectAt(runUntil([&] { return hurt.owner()->parent() == nullptr; }), done + 1.1);
    expectAt(runUntilFront("SkillTutorial"), done + 3);
}

TEST_F(Tutor, OnlyTheRepairSkillCompletesTheSkillStep) {
    // The field and the barrage need their tanks open, or the taps below would find no button to
    // press.
    model().harnessRecord().tanks[1].isOpen = true;
    model().harnessRecord().tanks[2].isOpen = true;
    startBattle();
    advanceTo("SkillTutorial");
    const double start = elapsed() - kFrame;
    auto& skill = *front()->get<SkillTutorial>();
    EXPECT_EQ(skill.text->assetName(), "tutorials/skills");
    expectAt(runUntil([&] { return skill.finger != nullptr; }), start + 0.3);

    tap("skill.field");
    tap("skill.rockets");
    frame();
    // A skill's button leaves its place while the skill is on, so this proves that both taps
    // worked and were still not what the step waits for.
    EXPECT_FALSE(game().mainPanel->protectSkillBtn->btnEntity->parent()) << "the field was switched on";
    EXPECT_FALSE(game().mainPanel->rocketsSkillBtn->btnEntity->parent()) << "the barrage was switched on";
    EXPECT_EQ(frontName(), "SkillTutorial");

    tap("skill.repair");
    EXPECT_EQ(manager().tutorials.front()->get<TutorialStep>()->typeName(), std::string("AngarTutorial"));
    EXPECT_EQ(skill.finger->parent(), nullptr);
}

TEST_F(Tutor, TheHangarStepWaitsForTenCoinsThenLeadsToAnUpgradeButNotToATankPurchase) {
    startBattle();
    // One coin short. The step looks at the sum each frame, so it stays empty for as long as this
    // holds and starts in the first frame with ten.
    model().harnessRecord().money = 9;
    advanceTo("AngarTutorial");
    engine::Entity& step = *front();
    auto& angarStep = *step.get<AngarTutorial>();
    wait(3);
    EXPECT_FALSE(angarStep.isStart);
    EXPECT_TRUE(children(step).empty());

    model().harnessRecord().money = 10;
    frame();
    const double start = elapsed() - kFrame;
    EXPECT_TRUE(angarStep.isStart);
    // This step has no fill, which leaves the garage button free to be pressed.
    EXPECT_EQ(children(step), (std::vector<engine::Entity*>{angarStep.girl->owner(), angarStep.mind->owner()}));
    EXPECT_EQ(angarStep.girl->scaleX.get(), -1);
    EXPECT_EQ(angarStep.mind->scaleX.get(), -1);
    EXPECT_EQ(angarStep.mind->x.get(), 650);
    EXPECT_EQ(angarStep.text->assetName(), "tutorials/upgrade_text");
    // The text is mirrored inside the mirrored bubble, so it reads the right way round.
    EXPECT_GT(angarStep.text->worldTransform().a, 0);
    runTo(start, 0.25);
    EXPECT_EQ(angarStep.girl->x.get(), 980);
    expectAt(runUntil([&] { return angarStep.finger != nullptr; }), start + 0.3);
    EXPECT_EQ(spriteOf(*angarStep.finger).scaleX.get(), 1);

    pressAt(kGarage);
    ASSERT_TRUE(game().isAngar);
    // The opening is heard within the press itself: the hand has already turned to the upgrade
    // before another frame runs.
    const engine::Sprite& hand = spriteOf(*angarStep.finger);
    EXPECT_EQ(hand.scaleX.get(), -1);
    EXPECT_EQ(hand.scaleY.get(), 1);
    EXPECT_EQ(hand.x.get(), 420);
    EXPECT_EQ(hand.y.get(), 140);

    // Buying a tank is no upgrade.
    model().harnessRecord().money = 2000;
    frame();
    pressAt(centreOf(spriteOf(*angar().unlockPanels[1]->buyBtnEntity)));
    frame();
    ASSERT_TRUE(model().harnessRecord().tanks[1].isOpen);
    EXPECT_EQ(frontName(), "AngarTutorial");

    // The upgrade completes the step where the tank purchase did not, and the next step follows
    // 0.1 s after this one has left.
    pressAt(damagePrice());
    const double done = elapsed();
    EXPECT_EQ(model().harnessRecord().tanks[0].lvlDamage, 2);
    EXPECT_EQ(manager().tutorials.front()->get<TutorialStep>()->typeName(), std::string("OpenTanksTutorial"));
    runTo(done, 0.5);
    EXPECT_NEAR(angarStep.girl->x.get(), 1300, 1e-9);
    expectAt(runUntil([&] { return step.parent() == nullptr; }), done + 1.1);
    expectAt(runUntilFront("OpenTanksTutorial"), done + 1.2);
}

TEST_F(Tutor, TheFingerPointsAtWhatEachStepAsksFor) {
    startBattle();
    // Placed further right than the default, the image covers x 894 to 1080, and the finger's tip
    // at (980, 318) still lies on it.
    const engine::Entity& enemy = placeEnemy(1e6, 1080, 240);
    advanceTo("HurtEnemyTutorial");
    auto& hurt = *front()->get<HurtEnemyTutorial>();
    runUntil([&] { return hurt.finger != nullptr; });
    EXPECT_TRUE(pointsAt(*hurt.finger, enemy));

    advanceTo("SkillTutorial");
    auto& skill = *front()->get<SkillTutorial>();
    runUntil([&] { return skill.finger != nullptr; });
    EXPECT_TRUE(pointsAt(*skill.finger, *game().mainPanel->repairSkillBtn->btnEntity));

    advanceTo("AngarTutorial");
    model().harnessRecord().money = 10;
    auto& angarStep = *front()->get<AngarTutorial>();
    runUntil([&] { return angarStep.finger != nullptr; });
    EXPECT_TRUE(pointsAt(*angarStep.finger, *game().mainPanel->garageButtonEntity));
    pressAt(kGarage);
    frame();
    EXPECT_TRUE(pointsAt(*angarStep.finger, *angar().upgradePanels[0]->buttons[0]));

    // The hangar is already open and the finger mirrored, so the upgrade is bought without closing
    // and opening the hangar again.
    advanceTo("BackToGameTutorial");
    auto& back = *front()->get<BackToGameTutorial>();
    // Until the step before has gone, its fill would be what the hit test finds at the finger's
    // tip.
    runUntil([&] { return attached().size() == 1; });
    EXPECT_TRUE(pointsAt(*back.finger, *game().mainPanel->backButtonEntity));
}

TEST_F(Tutor, TheTankStepCoversTheHangarAndTheLastStepWaitsForItsFillToGo) {
    startBattle();
    advanceTo("OpenTanksTutorial");
    ASSERT_TRUE(game().isAngar);
    engine::Entity& step = *front();
    auto& tanks = *step.get<OpenTanksTutorial>();
    EXPECT_EQ(tanks.text->assetName(), "tutorials/when_text");
    // The fill covers the hangar as well, so no upgrade can be bought under this step.
    EXPECT_EQ(hitAt(damagePrice()), tanks.fill);
    runUntil([&] { return tanks.contin->owner()->parent() != nullptr; });
    pressAt(kOpenGround);
    const double pressed = elapsed();
    runTo(pressed, 0.1);
    pressAt(kOpenGround);
    // The second press came during the hiding and took nothing more off the queue: the last step
    // is still there.
    EXPECT_EQ(manager().tutorials.size(), 1U);

    runTo(pressed, 0.4);
    EXPECT_NEAR(tanks.mind->alpha.get(), 0, 1e-9);
    runTo(pressed, 0.5);
    EXPECT_NEAR(tanks.girl->x.get(), -300, 1e-9);
    runTo(pressed, 0.7);
    EXPECT_NEAR(tanks.fill->alpha.get(), 0, 1e-9);

    // The last step comes over the fading one, whose clear fill still takes the back button's press.
    expectAt(runUntilFront("BackToGameTutorial"), pressed + 1);
    EXPECT_EQ(attached(), (std::vector<std::string>{"OpenTanksTutorial", "BackToGameTutorial"}));
    // While the hangar is open the same point holds the back button. The old fill stays until 1.1
    // s, so this press is swallowed and completes nothing.
    pressAt(kGarage);
    EXPECT_TRUE(game().isAngar);
    EXPECT_FALSE(model().harnessRecord().isTutorComplete);
    expectAt(runUntil([&] { return step.parent() == nullptr; }), pressed + 1.1);

    // With the fill gone the press closes the hangar, and that one return empties the queue and
    // the layer and sets the completion flag, all before the next frame.
    pressAt(kGarage);
    EXPECT_FALSE(game().isAngar);
    EXPECT_TRUE(manager().tutorials.empty());
    EXPECT_TRUE(attached().empty());
    EXPECT_TRUE(model().harnessRecord().isTutorComplete);
}

TEST_F(Tutor, ActionsNobodyListensForAreLost) {
    startBattle();
    advanceTo("AngarTutorial");
    // The hangar opened before the finger shows, and an upgrade bought there, count for nothing.
    game().mainPanel->onClickGarage();
    model().harnessRecord().money = 100;
    auto& angarStep = *front()->get<AngarTutorial>();
    runUntil([&] { return angarStep.finger != nullptr; });
    // The upgrade is really bought, but the step has not heard of an opening since its finger
    // came, so the purchase does not count and the finger stays unmirrored.
    pressAt(damagePrice());
    EXPECT_EQ(model().harnessRecord().tanks[0].lvlDamage, 2);
    EXPECT_EQ(frontName(), "AngarTutorial");
    EXPECT_EQ(spriteOf(*angarStep.finger).scaleX.get(), 1);
    // Closing comes first because the step needs a new opening to hear.
    pressAt(kGarage);
    ASSERT_FALSE(game().isAngar);
    pressAt(kGarage);
    EXPECT_EQ(spriteOf(*angarStep.finger).scaleX.get(), -1);
    frame();
    pressAt(damagePrice());
    // The two steps left are the one about tanks and the return to battle.
    ASSERT_EQ(manager().tutorials.size(), 2U);

    // Back in battle before the last step listens: it waits for the next return.
    pressAt(kGarage);
    ASSERT_FALSE(game().isAngar);
    advanceTo("OpenTanksTutorial");
    completeFront();
    runUntilFront("BackToGameTutorial");
    runUntil([&] { return attached().size() == 1; });
    // Opening the hangar is not what the last step waits for; the press after it, which returns to
    // battle, is.
    pressAt(kGarage);
    EXPECT_TRUE(game().isAngar);
    EXPECT_EQ(frontName(), "BackToGameTutorial");
    pressAt(kGarage);
    EXPECT_TRUE(model().harnessRecord().isTutorComplete);
}

TEST_F(Tutor, ACompletedTutorialIsGoneFromTheNextBattleScreen) {
    startBattle();
    advanceTo("BackToGameTutorial");
    EXPECT_FALSE(model().harnessRecord().isTutorComplete);
    // Taken before completion, to show that completing sets the flag in the record without saving
    // it.
    const int saves = model().harnessRecord().saveCount;
    completeFront();
    EXPECT_TRUE(model().harnessRecord().isTutorComplete);
    EXPECT_EQ(model().harnessRecord().saveCount, saves) << "it reaches the store with the next save";

    // A promotion's new screen.
    changeScreen(session(), std::make_unique<GameScreen>(session()));
    // Lets the change of screens finish, so that battle() finds the new one.
    wait(0.5);
    ASSERT_NE(battle(), &game());
    EXPECT_EQ(battle()->tutorialLayer->get<TutorialManager>(), nullptr);
    EXPECT_EQ(battle()->tutorialLayer->firstChild(), nullptr);
}

// The events outlive the battle screens; steps of a screen that a promotion has replaced must not hear them.
TEST_F(Tutor, StepsOfAReplacedBattleScreenNoLongerHearTheEvents) {
    // The baseline is measured before any battle exists rather than assumed to be zero.
    const auto before = listenerCounts(session().events);
    for (const std::string listening : {"HurtEnemyTutorial", "AngarTutorial"}) {
        startBattle();
        advanceTo(listening);
        if (listening == "AngarTutorial") {
            model().harnessRecord().money = 10;
            runUntil([&] { return front()->get<AngarTutorial>()->finger != nullptr; });
            pressAt(kGarage);
        } else {
            runUntil([&] { return front()->get<HurtEnemyTutorial>()->finger != nullptr; });
        }
        // Without this the later comparison would prove nothing, since a step that never listened
        // also leaves the counts unchanged.
        EXPECT_NE(listenerCounts(session().events), before) << listening;

        changeScreen(session(), std::make_unique<GameScreen>(session()));
        wait(0.5);
        EXPECT_EQ(listenerCounts(session().events), before) << listening;
        // Eight emissions are as many as the enemy step needs, so a leftover listener would have
        // enough to complete. The new screen's queue must stay whole, as its welcome waits for a
        // press.
        for (engine::Signal<>* event : allEvents(session().events))
            for (int i = 0; i < 8; ++i) event->emit();
        EXPECT_FALSE(model().harnessRecord().isTutorComplete);
        // The new screen's own tutorial starts from the beginning.
        const TutorialManager& fresh = *battle()->tutorialLayer->get<TutorialManager>();
        EXPECT_EQ(fresh.tutorials.size(), 6U);
    }
}

TEST_F(Tutor, ARestartRunsTheWholeTutorialAgainUnlessItWasCompleteAtTheLastSave) {
    // The incomplete case has to run first: the store lives through both passes, and a stored
    // completion would leave the next battle without a tutorial to advance.
    for (const bool complete : {false, true}) {
        startBattle();
        advanceTo("SkillTutorial");
        model().harnessRecord().isTutorComplete = complete;
        model().harnessRecord().money = 500;
        model().harnessRecord().mission = 3;
        model().harnessRecord().save();

        // The old stage is taken down before the new one is built on the same engine and store.
        // The record's values then come from what was saved, and the pack has to be lent again.
        main.reset();
        main = std::make_unique<Main>(engine(), storage, &ads);
        session().lendPack(sharedGamePack());
        // Shows that the save was really read back, so the checks below are about a restarted game
        // and not a new one.
        ASSERT_EQ(model().harnessRecord().mission, 3);
        ASSERT_EQ(model().harnessRecord().isTutorComplete, complete);

        startBattle();
        if (complete) {
            EXPECT_EQ(game().tutorialLayer->get<TutorialManager>(), nullptr);
            continue;
        }
        EXPECT_EQ(manager().tutorials.size(), 6U);
        runUntilFront("WelcomeTutorial");
        // The advanced game's coins wake the hangar step as soon as it comes.
        advanceTo("AngarTutorial");
        // The 500 saved coins are above the ten needed, so a single frame is enough for the step
        // to start.
        frame();
        EXPECT_TRUE(front()->get<AngarTutorial>()->isStart);
    }
}

}  // namespace
