/*
 * Pins down the sprite coordinate rules: how position, anchor, scale and rotation combine, how
 * placement, alpha, clip and visibility come down from ancestors, and how natural size and
 * animated values feed in. Tests set the fields, ask for a transform or for spriteGeometry() and
 * compare the result with values worked out by hand. Y grows downward, so a positive rotation
 * turns clockwise.
 */
#include <gtest/gtest.h>

#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/sprite_geometry.hpp"

using namespace engine;

namespace {

// The image fills its whole page; only its sizes matter here, as nothing is drawn.
Texture image(int w, int h) {
    Texture t;
    t.page = 1;
    t.pageWidth = t.width = w;
    t.pageHeight = t.height = h;
    return t;
}

void expectPoint(const Point& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

}  // namespace

TEST(Sprite, ChildIsPlacedFromParentTopLeftWhateverTheAnchor) {
    const Texture tex = image(40, 40);
    Entity parent, child;
    parent.add<ImageSprite>(tex).setXY(100, 50).setAnchor(10, 20);
    auto& c = child.add<Sprite>();
    c.setXY(5, 5);
    parent.addChild(child);
    // The parent's top left is its position minus its anchor, (90, 30), and the child's (5, 5)
    // counts from there, not from the anchor.
    expectPoint(c.worldTransform().apply(0, 0), 100 - 10 + 5, 50 - 20 + 5);
}

TEST(Sprite, TransformsMirrorAboutTheAnchorAndRotateClockwise) {
    const Texture tex = image(20, 10);
    Entity e;
    auto& s = e.add<ImageSprite>(tex);
    s.setXY(100, 100).setAnchor(10, 5);

    s.setScaleXY(-1, 1);
    expectPoint(s.worldTransform().apply(10, 5), 100, 100);  // the anchor stays put
    expectPoint(s.worldTransform().apply(0, 0), 110, 95);    // the left edge goes right

    s.setScaleXY(2, 2);
    s.rotation = 90;
    expectPoint(s.worldTransform().apply(10, 5), 100, 100);
    // This point is 10 right of the anchor, doubled to 20, then turned to point down: 100 + 20.
    expectPoint(s.worldTransform().apply(20, 5), 100, 120);  // +x of the image points down the screen
}

TEST(Sprite, AlphaMultipliesDownThroughEntitiesWithoutSprites) {
    Entity a, plain, b;
    a.add<Sprite>().setAlpha(0.5);
    b.add<Sprite>().setAlpha(0.4);
    a.addChild(plain);
    plain.addChild(b);
    EXPECT_DOUBLE_EQ(b.get<Sprite>()->worldAlpha(), 0.2);
    EXPECT_EQ(b.get<Sprite>()->parentSprite(), a.get<Sprite>());
}

TEST(Sprite, UpdateAdvancesItsSixValues) {
    Entity e;
    auto& s = e.add<Sprite>();
    AnimatedFloat* values[] = {&s.x, &s.y, &s.scaleX, &s.scaleY, &s.rotation, &s.alpha};
    for (AnimatedFloat* v : values) v->animateTo(10, 1);
    updateTree(e, 0.5);
    // The bar is 1, not 0, because scale and alpha start at 1 and would otherwise pass unmoved.
    for (AnimatedFloat* v : values) EXPECT_GT(v->get(), 1.0);
    updateTree(e, 0.5);
    for (AnimatedFloat* v : values) EXPECT_DOUBLE_EQ(v->get(), 10);
}

TEST(Sprite, CenterAnchorUsesTheNaturalSize) {
    Entity e;
    auto& fill = e.add<FillSprite>(0xFF0000, 30, 12);
    fill.centerAnchor();
    EXPECT_DOUBLE_EQ(fill.anchorX, 15);
    EXPECT_DOUBLE_EQ(fill.anchorY, 6);
    Entity base;
    EXPECT_FALSE(base.add<Sprite>().hitArea());
}

TEST(SpriteGeometry, ReportsBoundsAlphaAndClipInWindowOrStageSpace) {
    // A stage scaled by a half at (100, 0), with a clip, and a mirrored fill inside it.
    Entity stage, item;
    auto& st = stage.add<Sprite>();
    st.setXY(100, 0).setScale(0.5);
    st.scissor = Rect{0, 0, 200, 100};
    st.alpha = 0.5;
    auto& fill = item.add<FillSprite>(0xFFFFFF, 40, 20);
    fill.setXY(60, 10).setScaleXY(-1, 1);
    stage.addChild(item);

    const SpriteGeometry window = spriteGeometry(fill);
    // The mirrored fill covers stage x 60 - 40 = 20 to 60; halved and moved by 100, that is window
    // x 110 to 130.
    EXPECT_DOUBLE_EQ(window.bounds.x, 100 + 10);  // stage x 20..60
    EXPECT_DOUBLE_EQ(window.bounds.width, 20);
    EXPECT_DOUBLE_EQ(window.alpha, 0.5);
    ASSERT_TRUE(window.clip);
    EXPECT_DOUBLE_EQ(window.clip->width, 100);
    EXPECT_TRUE(window.visible);

    // Measured against st, the stage's own position and scale drop out, so the clip is 200 wide
    // again.
    const SpriteGeometry inStage = spriteGeometry(fill, &st);
    EXPECT_DOUBLE_EQ(inStage.bounds.x, 20);
    EXPECT_DOUBLE_EQ(inStage.bounds.width, 40);
    EXPECT_DOUBLE_EQ(inStage.clip->width, 200);

    st.visible = false;
    EXPECT_FALSE(spriteGeometry(fill).visible);
}

// The transform is read again after each group of changes, so a stale cached one would show at
// once.
TEST(Sprite, CachedTransformFollowsEveryChange) {
    Entity e;
    auto& s = e.add<Sprite>();
    expectPoint(s.localTransform().apply(1, 0), 1, 0);
    s.anchorX = 1;  // a plain field, not a tweened value
    expectPoint(s.localTransform().apply(1, 0), 0, 0);
    s.x.animateTo(10, 1);
    updateTree(e, 0.5);
    expectPoint(s.localTransform().apply(1, 0), 5, 0);
    s.rotation = 90;
    s.scaleY = 2;
    // Less the anchor, (1, 1) is (0, 1); scaled it is (0, 2); a quarter turn clockwise gives (-2,
    // 0), and x adds 5.
    expectPoint(s.localTransform().apply(1, 1), 5 - 2, 0);
    s.scaleX = -1;
    expectPoint(s.localTransform().apply(2, 0), 5, -1);
}
