/*
 * Drives buttons, captioned buttons and a progress bar through a running engine and checks their
 * scale, position, clicks and sounds. The fixture puts an empty scene on screen and place() hangs
 * one widget on it; a test then moves the pointer or presses at stage coordinates, lets time pass
 * with frame() or wait(), and reads the widget's own sprites. Where a check follows an action with
 * no frame between, the effect is expected at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image_sprite.hpp"
#include "engine/scene/scene.hpp"
#include "gui/button.hpp"
#include "gui/progress_bar.hpp"
#include "gui/text_button.hpp"
#include "support/game_fixture.hpp"

namespace {

// Widgets on a bare scene of their own, at scale 1 (window pixels are stage pixels).
class WidgetsTest : public GameFixture {
protected:
    WidgetsTest() {
        auto owned = std::make_unique<engine::Entity>();
        owned->add<engine::Scene>();
        // The raw pointer is taken before the entity is moved into showScreen, because owned is
        // null after that.
        scene = owned.get();
        showScreen(std::move(owned));
        frame();
    }

    // An entity on the scene carrying a new T.
    template <class T, class... Args>
    T& place(std::unique_ptr<engine::Entity>& entity, Args&&... args) {
        // The caller's unique_ptr owns the entity and the scene gets only a reference, so that
        // variable must live as long as the widget is used. The component goes on first, so the
        // entity joins the scene with its widget in place.
        entity = std::make_unique<engine::Entity>();
        T& widget = entity->add<T>(std::forward<Args>(args)...);
        scene->addChild(*entity);
        return widget;
    }

    int clickSounds() {
        const auto paths = soundPaths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), "sounds/btn_click"));
    }

    engine::Entity* scene = nullptr;
};

engine::Point worldCentre(const engine::Sprite& sprite) {
    // Half the natural size is the centre in the sprite's own coordinates. Taking it through the
    // world transform gives the right stage point under a negative scale too, where adding half a
    // width to the position would go the wrong way.
    return sprite.worldTransform().apply(sprite.naturalWidth() / 2, sprite.naturalHeight() / 2);
}

TEST_F(WidgetsTest, ButtonGrowsUnderThePointerAboutItsCentreAndReturnsToItsRestScale) {
    // Mirrored and uneven rest scales show that the growth multiplies the rest scale and does not
    // replace it: 0.5 and -2 must become 0.51 and -2.04.
    const struct { double x, y; } rests[] = {{1, 1}, {-1, 1}, {0.5, -2}};
    for (const auto& rest : rests) {
        SCOPED_TRACE(testing::Message() << "rest " << rest.x << ", " << rest.y);
        std::unique_ptr<engine::Entity> entity;
        auto& button = place<Button>(entity, pack(), "gui/button_angar");
        button.setXY(300, 200);
        button.setScaleXY(rest.x, rest.y);
        auto& image = button.normalSprite;
        EXPECT_EQ(entity->get<engine::Sprite>(), &image);

        engine().pointerMove(300, 200, false);
        frame();
        EXPECT_DOUBLE_EQ(image.scaleX, rest.x * 1.02);
        EXPECT_DOUBLE_EQ(image.scaleY, rest.y * 1.02);
        EXPECT_NEAR(worldCentre(image).x, 300, 1e-9);
        EXPECT_NEAR(worldCentre(image).y, 200, 1e-9);

        // Away from the button, so the pointer leaves it and the next round starts with the
        // pointer outside a fresh button.
        engine().pointerMove(1100, 620, false);
        frame();
        EXPECT_DOUBLE_EQ(image.scaleX, rest.x);
        EXPECT_DOUBLE_EQ(image.scaleY, rest.y);
    }
}

TEST_F(WidgetsTest, PointerOutDuringAPopEndsItAtTheRestScale) {
    std::unique_ptr<engine::Entity> entity;
    auto& button = place<Button>(entity, pack(), "gui/button_angar");
    button.setXY(300, 200);
    button.normalSprite.scaleX.animate(0, 1, 0.4);
    button.normalSprite.scaleY.animate(0, 1, 0.4);
    // At 0.3 of 0.4 the scale is still short of 1, so a rest scale read off the sprite when the
    // pointer enters would be a value from the middle of the pop.
    wait(0.3);

    engine().pointerMove(300, 200, false);
    engine().pointerMove(1100, 620, false);
    wait(0.2);
    EXPECT_DOUBLE_EQ(button.normalSprite.scaleX, 1);
    EXPECT_FALSE(button.normalSprite.scaleX.isAnimating());
}

TEST_F(WidgetsTest, EveryPressClicksAndThenPlaysTheClickSound) {
    std::unique_ptr<engine::Entity> entity;
    auto& button = place<Button>(entity, pack(), "gui/button_angar");
    button.setXY(300, 200);
    int clicks = 0;
    // No count can be -1, so this tells a handler that never ran from one that ran before any
    // sound.
    int soundsAtClick = -1;
    auto connection = button.eventClick.connect([&] {
        ++clicks;
        soundsAtClick = clickSounds();
    });

    press(300, 200);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(soundsAtClick, 0);
    EXPECT_EQ(clickSounds(), 1);
    frame();
    press(300, 200);
    frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(clickSounds(), 2);
    // A touch ends with the finger lifted: back at rest.
    EXPECT_DOUBLE_EQ(button.normalSprite.scaleX, 1);

    press(900, 500);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, CaptionStaysCentredOnTheImageThroughMirroringAndNewTexts) {
    std::unique_ptr<engine::Entity> entity;
    auto& button = place<TextButton>(entity, pack(), "gui/button_angar", "fonts/white_font", "Go");
    button.setXY(400, 300);
    button.setScaleXY(-1, 1);
    frame();
    const auto& caption = button.text;
    ASSERT_EQ(caption.owner()->parent(), entity.get());
    EXPECT_EQ(caption.align(), engine::TextAlign::Left);
    const double shortWidth = caption.naturalWidth();
    EXPECT_GT(shortWidth, 0);
    EXPECT_NEAR(worldCentre(caption).x, 400, 1e-9);
    EXPECT_NEAR(worldCentre(caption).y, 300, 1e-9);

    button.setText("A much longer caption");
    // No frame runs after setText, so the new width and the new centring must already show here.
    EXPECT_GT(caption.naturalWidth(), shortWidth);
    EXPECT_NEAR(worldCentre(caption).x, 400, 1e-9);
    EXPECT_NEAR(worldCentre(caption).y, 300, 1e-9);

    // The caption lies on top of the image and lets the press through to it.
    int clicks = 0;
    auto connection = button.eventClick.connect([&] { ++clicks; });
    EXPECT_EQ(engine().pointer().hitTest(400, 300), &button.normalSprite);
    press(400, 300);
    EXPECT_EQ(clicks, 1);
}

// However long a caption grows, it stays inside its button, down to half its size; a press beside the
// button, where the caption would have reached, is not the button's.
TEST_F(WidgetsTest, LongCaptionShrinksToItsButtonAndTakesNoPressBeyondIt) {
    std::unique_ptr<engine::Entity> entity;
    auto& button = place<TextButton>(entity, pack(), "gui/button_money", "fonts/coin_button", "10");
    button.setXY(400, 300);
    frame();
    const double imageWidth = button.normalSprite.naturalWidth();
    const auto& caption = button.text;
    EXPECT_EQ(caption.fitScale(), 1);

    // Too wide at full size but not by much: the fit must land between the smallest scale and 1.
    button.setText("999.9zz");
    EXPECT_LE(caption.naturalWidth(), imageWidth);
    EXPECT_GT(caption.fitScale(), engine::TextSprite::kMinFitScale);
    EXPECT_NEAR(worldCentre(caption).x, 400, 1e-9);

    button.setText("1.5e1000000000000000000");
    EXPECT_EQ(caption.fitScale(), engine::TextSprite::kMinFitScale);
    int clicks = 0;
    auto connection = button.eventClick.connect([&] { ++clicks; });
    // With an image 200 wide the two presses fall at x 520 and 495, one 20 past the right edge and
    // one 5 inside it.
    press(400 + imageWidth / 2 + 20, 300);
    EXPECT_EQ(clicks, 0);
    press(400 + imageWidth / 2 - 5, 300);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, BarRevealsItsFrontFromTheLeftByTheClampedFraction) {
    // The bar follows this variable, as the assignments in the loop show, so it is declared before
    // the entity and is destroyed after it.
    engine::AnimatedFloat fraction{0.5};
    std::unique_ptr<engine::Entity> entity;
    auto& bar = place<ProgressBar>(
        entity, std::make_unique<engine::ImageSprite>(bootstrapPack().image("bar_back")),
        std::make_unique<engine::ImageSprite>(bootstrapPack().image("bar_front")), 568, 320, fraction);
    const double width = bootstrapPack().image("bar_front").width;
    EXPECT_DOUBLE_EQ(bar.width, width);
    EXPECT_EQ(assetsShown(*entity), std::vector<std::string>{}) << "built on the bar's first frame";

    frame();
    ASSERT_TRUE(bar.container);
    EXPECT_EQ(bar.container->parent(), entity.get());
    EXPECT_NEAR(worldCentre(bar.backLine).x, 568, 1e-9);
    EXPECT_NEAR(worldCentre(bar.backLine).y, 320, 1e-9);
    EXPECT_NEAR(worldCentre(bar.frontLine).x, 568, 1e-9);
    EXPECT_NEAR(worldCentre(bar.frontLine).y, 320, 1e-9);

    // Values outside 0 to 1 are clamped, 1.7 to 1 and -0.5 to 0. NaN needs its own case because
    // each ordered comparison with it is false, so a plain clamp would let it through.
    const struct {
        double fraction, shown;
    } cases[] = {{0, 0}, {0.25, 0.25}, {1, 1}, {1.7, 1}, {-0.5, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fraction " << c.fraction);
        fraction = c.fraction;
        frame();
        ASSERT_TRUE(bar.frontLine.scissor);
        EXPECT_DOUBLE_EQ(bar.frontLine.scissor->x, 0);
        // The scissor starts at the left edge and is measured in the image's own pixels: 0.25 of a
        // front 400 wide shows 100.
        EXPECT_DOUBLE_EQ(bar.frontLine.scissor->width, c.shown * width);
        EXPECT_DOUBLE_EQ(bar.frontLine.scissor->height, bar.frontLine.naturalHeight());
    }
}

}  // namespace
