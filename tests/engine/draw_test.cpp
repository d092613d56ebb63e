/*
 * Checks what the draw pass sends to the renderer, with a recorder standing in for a real one. A
 * test hangs sprites under the root, renders, and reads the recorded draws: page, blend mode, clip
 * and vertices. Each render replaces the draws of the one before. Neighbouring quads that can
 * share a draw are batched, so a test that needs to tell quads apart either alternates between
 * pages or indexes into the batch's vertices.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "engine/display/draw_pass.hpp"
#include "engine/display/fill_sprite.hpp"
#include "engine/display/image_sprite.hpp"
#include "engine/display/movie_sprite.hpp"
#include "engine/display/on_top_group.hpp"
#include "engine/display/text_sprite.hpp"
#include "engine/platform/headless/recording_renderer.hpp"

using namespace engine;

namespace {

// Two atlas pages; each image is a 10x10 region of one of them.
struct DrawFixture : ::testing::Test {
    DrawFixture() : pass(renderer) {
        const std::vector<std::uint8_t> pixels(64 * 64 * 4, 255);
        pageA = renderer.createTexture(64, 64, pixels.data());
        pageB = renderer.createTexture(64, 64, pixels.data());
    }

    // The opaque flag is the caller's word and is not worked out from the page's pixels, so one
    // region can serve as both solid and cutout.
    Texture region(TextureHandle page, int x, int y, bool opaque = false) const {
        Texture t;
        t.page = page;
        t.pageWidth = t.pageHeight = 64;
        t.x = x;
        t.y = y;
        t.width = t.height = 10;
        t.opaque = opaque;
        return t;
    }

    // Appends to the parent's children, so siblings are drawn in the order of the calls.
    Entity& make(Entity& parent) {
        entities.push_back(std::make_unique<Entity>());
        parent.addChild(*entities.back());
        return *entities.back();
    }
    // Returns the sprite; its owner() is the entity to pass as parent when nesting another image.
    ImageSprite& image(Entity& parent, const Texture& t, double x = 0, double y = 0) {
        auto& s = make(parent).add<ImageSprite>(t);
        s.setXY(x, y);
        return s;
    }

    void render() { pass.render(root, 800, 600); }
    const std::vector<RecordingRenderer::Draw>& draws() const { return renderer.draws(); }
    // Counts through the whole batch: quad q starts at vertex 4 * q. Within a quad, 0 is the
    // image's own top left corner, 1 its top right and 3 its bottom right, also when it is
    // mirrored on screen.
    const Vertex& vertex(std::size_t draw, std::size_t i) const { return renderer.vertices(draws()[draw])[i]; }

    // Must stay above pass, which is built from it: members are initialised in the order of their
    // declaration.
    RecordingRenderer renderer;
    DrawPass pass;
    TextureHandle pageA = 0, pageB = 0;
    Entity root;
    // Held by pointer so that references to entities stay valid as the vector grows. Clearing it
    // destroys the entities, which unlinks them from the tree.
    std::vector<std::unique_ptr<Entity>> entities;
};

}  // namespace

TEST_F(DrawFixture, DrawsDepthFirstParentBeforeChildrenAndSkipsInvisibleSubtrees) {
    const Texture a = region(pageA, 0, 0), b = region(pageB, 0, 0);
    auto& first = image(root, a, 1, 0);
    image(*first.owner(), b, 2, 0);
    auto& hidden = image(root, a, 3, 0);
    image(*hidden.owner(), b, 4, 0);
    image(root, a, 5, 0);
    // Takes its child out as well, which leaves three of the five images. The page B quad between
    // the other two keeps them from sharing a draw.
    hidden.visible = false;
    render();

    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[0].texture, pageA);
    EXPECT_EQ(draws()[1].texture, pageB);
    EXPECT_FLOAT_EQ(vertex(1, 0).x, 3);  // the child, placed in its parent's space
    EXPECT_EQ(draws()[2].texture, pageA);
    EXPECT_FLOAT_EQ(vertex(2, 0).x, 5);
}

TEST_F(DrawFixture, QuadsMapTheirRegionAndCornersThroughTheWorldTransform) {
    const Texture t = region(pageA, 16, 32);
    auto& s = image(root, t, 100, 50);
    // Own x 0 lands at 100 + (0 - 5) * -2 = 110 and own x 10 at 100 + (10 - 5) * -2 = 90.
    s.setAnchor(5, 5).setScaleXY(-2, 1);
    render();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].vertexCount, 4);
    EXPECT_EQ(draws()[0].indexCount, 6);
    EXPECT_FLOAT_EQ(vertex(0, 0).x, 110);  // mirrored about the anchor: the left edge lands on the right
    EXPECT_FLOAT_EQ(vertex(0, 0).y, 45);
    EXPECT_FLOAT_EQ(vertex(0, 3).x, 90);
    EXPECT_FLOAT_EQ(vertex(0, 3).y, 55);
    // Mirroring moves the corners but not what they sample: corner 0 still reads page x 16, the
    // region's left edge, and corner 3 reads 16 + 10 = 26.
    EXPECT_NEAR(vertex(0, 0).u * 64, 16, 0.01);
    EXPECT_NEAR(vertex(0, 0).v * 64, 32, 0.01);
    EXPECT_NEAR(vertex(0, 3).u * 64, 26, 0.01);
}

TEST_F(DrawFixture, ATrimmedImageDrawsOnlyItsStoredPartWhereTheWholeImageWouldBe) {
    // Natural 10x10 stage pixels; the stored 4x6 part starts at (2, 3) of the image and at (20, 20) of the page.
    // A page of twice the resolution holds the same at twice the pixels, and draws in the same place.
    for (const int k : {1, 2}) {
        Texture t = region(pageA, 20 * k, 20 * k);
        t.scale = k;
        // Trims and page positions count page pixels, while the width of 10 counts stage pixels.
        // The stored width is thus 10k - 2k - 4k = 4k: 4 page pixels at k = 1, and 8 at k = 2,
        // from 40 to 48.
        t.trimX = 2 * k;
        t.trimY = 3 * k;
        t.trimRight = 4 * k;
        t.trimBottom = 1 * k;
        // Drops the sprite of the previous round; otherwise the next render would hold two quads.
        entities.clear();
        auto& s = image(root, t, 100, 50);
        s.setAnchor(5, 5).setScale(2);
        render();

        // Size and hit area are those of the whole image, so layout and presses do not change when
        // an image is trimmed.
        EXPECT_EQ(s.naturalWidth(), 10);
        EXPECT_EQ(s.naturalHeight(), 10);
        ASSERT_TRUE(s.hitArea());
        EXPECT_EQ(s.hitArea()->width, 10);
        EXPECT_EQ(s.hitArea()->height, 10);
        ASSERT_EQ(draws().size(), 1u);
        // The anchor too is measured in the whole image. The stored part spans image x 2..6, so at
        // scale 2 it runs from 100 - 6 = 94 to 100 + 2 = 102.
        EXPECT_FLOAT_EQ(vertex(0, 0).x, 100 + (2 - 5) * 2) << k;
        EXPECT_FLOAT_EQ(vertex(0, 0).y, 50 + (3 - 5) * 2) << k;
        EXPECT_FLOAT_EQ(vertex(0, 3).x, 100 + (6 - 5) * 2) << k;
        EXPECT_FLOAT_EQ(vertex(0, 3).y, 50 + (9 - 5) * 2) << k;
        EXPECT_NEAR(vertex(0, 0).u * 64, 20 * k, 0.01) << k;
        EXPECT_NEAR(vertex(0, 0).v * 64, 20 * k, 0.01) << k;
        EXPECT_NEAR(vertex(0, 3).u * 64, 24 * k, 0.01) << k;
        EXPECT_NEAR(vertex(0, 3).v * 64, 26 * k, 0.01) << k;
    }
}

namespace {

// Draws one part of an image, as a text sprite draws a glyph.
struct PartSprite : Sprite {
    // Keeps the texture's address, so the texture must outlive any render of the sprite.
    PartSprite(const Texture& t, Rect s, Rect d) : texture(&t), source(s), dest(d) {}
    void draw(DrawContext& context, const Affine& world, double worldAlpha) const override {
        context.drawImage(*texture, source, dest, world, worldAlpha);
    }
    const Texture* texture;
    Rect source, dest;
};

}  // namespace

TEST_F(DrawFixture, APartOfATrimmedImageIsCutToItsStoredPixels) {
    Texture t = region(pageA, 20, 20);
    t.trimX = 2;
    t.trimY = 3;
    t.trimRight = 4;
    t.trimBottom = 1;
    // The left half spans image x 0..5, of which only 2..5 has pixels; the strip left of x 2 has none.
    make(root).add<PartSprite>(t, Rect{0, 0, 5, 10}, Rect{100, 50, 50, 100});
    // Image x 0..2 lies wholly in the trimmed margin, so there is nothing to sample.
    make(root).add<PartSprite>(t, Rect{0, 0, 2, 10}, Rect{300, 50, 20, 100});
    render();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].vertexCount, 4) << "the empty strip adds no quad";
    // The part is drawn at ten times its size, 5 image pixels over 50. Cutting the 2 empty columns
    // moves the left edge by 20, and cutting the 3 empty rows moves the top by 30.
    EXPECT_FLOAT_EQ(vertex(0, 0).x, 100 + 20);
    EXPECT_FLOAT_EQ(vertex(0, 0).y, 50 + 30);
    EXPECT_FLOAT_EQ(vertex(0, 3).x, 100 + 50);
    EXPECT_FLOAT_EQ(vertex(0, 3).y, 50 + 90);
    EXPECT_NEAR(vertex(0, 0).u * 64, 20, 0.01);
    // Image x 2..5 is three stored pixels, so the page range is 20..23.
    EXPECT_NEAR(vertex(0, 3).u * 64, 23, 0.01);
    EXPECT_NEAR(vertex(0, 3).v * 64, 26, 0.01);
}

TEST_F(DrawFixture, AlphaMultipliesDownTheTreeIntoVertexColour) {
    const Texture t = region(pageA, 0, 0);
    auto& parent = image(root, t);
    parent.alpha = 0.5;
    auto& child = image(*parent.owner(), t);
    child.alpha = 0.5;
    auto& gone = image(root, t);
    gone.alpha = 0;
    image(*gone.owner(), t);  // a child of a transparent parent is transparent too
    auto& collapsed = image(root, t);
    collapsed.scaleX = 0;
    image(*collapsed.owner(), t);  // and so is a child placed in a collapsed space
    render();
    ASSERT_EQ(draws().size(), 1u);
    // The parent and its child make two quads; the other four images add no vertices.
    ASSERT_EQ(draws()[0].vertexCount, 8);
    // 0.5 * 255 = 127.5 rounds to 128, and the child's 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(vertex(0, 0).a, 128);
    EXPECT_EQ(vertex(0, 4).a, 64);
}

TEST_F(DrawFixture, OpaqueUnrotatedImagesAtFullAlphaDrawWithoutBlending) {
    const Texture solid = region(pageA, 0, 0, true), cutout = region(pageA, 0, 0, false);
    Entity fillEntity;
    // Blending is off just for an opaque texture at full alpha without rotation. Each Blend row
    // breaks one of these conditions, while a mirrored scale breaks none.
    const struct {
        const char* what;
        const Texture& texture;
        double alpha, rotation, scaleX;
        BlendMode expected;
    } cases[] = {
        {"opaque", solid, 1, 0, 1, BlendMode::None},
        {"opaque mirrored", solid, 1, 0, -1, BlendMode::None},
        {"opaque faded", solid, 0.99, 0, 1, BlendMode::Blend},
        {"opaque rotated", solid, 1, 30, 1, BlendMode::Blend},
        {"with transparent pixels", cutout, 1, 0, 1, BlendMode::Blend},
    };
    for (const auto& c : cases) {
        // Destroyed at the end of each round, which unlinks it, so a render sees one case at a
        // time.
        Entity e;
        auto& s = e.add<ImageSprite>(c.texture);
        s.alpha = c.alpha;
        s.rotation = c.rotation;
        s.scaleX = c.scaleX;
        root.addChild(e);
        render();
        ASSERT_EQ(draws().size(), 1u) << c.what;
        EXPECT_EQ(draws()[0].blend, c.expected) << c.what;
    }
    auto& fill = fillEntity.add<FillSprite>(0x336699, 5, 5);
    root.addChild(fillEntity);
    render();
    EXPECT_EQ(draws()[0].blend, BlendMode::None);
    // The colour is packed as 0xRRGGBB, so red is the high byte and blue the low one.
    EXPECT_EQ(vertex(0, 0).r, 0x33);
    EXPECT_EQ(vertex(0, 0).b, 0x99);
    fill.alpha = 0.5;
    render();
    EXPECT_EQ(draws()[0].blend, BlendMode::Blend);
}

TEST_F(DrawFixture, BatchesConsecutiveQuadsOfOnePageClipAndBlend) {
    const Texture a = region(pageA, 0, 0), b = region(pageB, 0, 0);
    // Rotation is already worked into the vertices, so a different angle for each quad does not
    // split the batch.
    for (int i = 0; i < 100; ++i) image(root, a, i, i).rotation = i;
    render();
    ASSERT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(draws()[0].vertexCount, 400);
    EXPECT_EQ(draws()[0].indexCount, 600);

    int i = 0;
    // Alternates the pages, so no two neighbours share one and each quad becomes a draw of its
    // own.
    for (auto& e : entities) e->get<ImageSprite>()->setTexture(i++ % 2 ? b : a);
    render();
    EXPECT_EQ(renderer.drawCalls(), 100);

    // Fills share one white texture of the pass, so a run of them is one call too.
    while (root.firstChild()) root.firstChild()->detach();
    std::vector<std::unique_ptr<Entity>> fills;
    for (int k = 0; k < 10; ++k) {
        fills.push_back(std::make_unique<Entity>());
        // The colours differ, but they travel in the vertices and so do not break the batch
        // either.
        fills.back()->add<FillSprite>(0xFF0000 + k, 3, 3).alpha = 0.5;
        root.addChild(*fills.back());
    }
    render();
    EXPECT_EQ(renderer.drawCalls(), 1);
}

TEST_F(DrawFixture, AnOpaqueQuadJoinsABlendedBatchOfItsPage) {
    // Two different regions of one page: a batch depends on the page, not on the region.
    const Texture solid = region(pageA, 0, 0, true), cutout = region(pageA, 10, 0, false);
    image(root, cutout, 0, 0);
    image(root, solid, 20, 0);
    image(root, cutout, 40, 0);
    render();
    ASSERT_EQ(draws().size(), 1u) << "blending an opaque quad gives the same pixels";
    // The cutouts need blending, so the shared batch has to use it for the solid quad too.
    EXPECT_EQ(draws()[0].blend, BlendMode::Blend);
}

TEST_F(DrawFixture, ProgressBarClipRevealsTheFrontFromItsLeftEdge) {
    // A back at (100, 100) with a 50-wide front inside it, clipped to a share of its width: the front's quad is
    // cut to the clip, so the bar stays in the batch.
    const Texture t = region(pageA, 0, 0);
    auto& back = image(root, t, 100, 100);
    auto& front = image(*back.owner(), t, 2, 3);
    // Stretches the 10-wide front to 50. The clip is given in the front's own units, before
    // scaling: a fraction of 0.5 clips to own x 0..5, which is screen x 102..127.
    front.scaleX = 5;
    for (const double fraction : {0.0, 0.5, 1.0}) {
        front.scissor = Rect{0, 0, 10 * fraction, 10};
        render();
        ASSERT_EQ(draws().size(), 1u) << fraction;
        EXPECT_FALSE(draws()[0].clip) << fraction;
        // The back contributes four vertices in each round; a front clipped to zero width
        // contributes none.
        ASSERT_EQ(draws()[0].vertexCount, fraction > 0 ? 8 : 4) << "nothing of an empty bar is drawn";
        if (fraction == 0) continue;
        EXPECT_FLOAT_EQ(vertex(0, 4).x, 102);
        EXPECT_FLOAT_EQ(vertex(0, 7).x, static_cast<float>(102 + 50 * fraction));
        EXPECT_FLOAT_EQ(vertex(0, 7).y, 113);
        EXPECT_NEAR(vertex(0, 7).u * 64, 10 * fraction, 0.01) << "the texture is cut where the quad is";
        EXPECT_NEAR(vertex(0, 7).v * 64, 10, 0.01);
    }
}

TEST_F(DrawFixture, MirroredClipRevealsFromTheRightAndNestedClipsIntersect) {
    const Texture t = region(pageA, 0, 0);
    auto& holder = image(root, t, 200, 0);
    holder.anchorX = 5;
    holder.scaleX = -1;  // screen x 195..205, own x runs right to left
    holder.scissor = Rect{0, 0, 4, 10};
    render();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_FALSE(draws()[0].clip);
    EXPECT_FLOAT_EQ(vertex(0, 0).x, 205);  // own x 0
    EXPECT_FLOAT_EQ(vertex(0, 1).x, 201);  // own x 4
    EXPECT_NEAR(vertex(0, 1).u * 64, 4, 0.01);

    auto& inner = image(*holder.owner(), t);
    // The inner image shares the holder's own coordinates. Its clip, x 2..12 and y 0..5, meets the
    // outer one, x 0..4 and y 0..10, in x 2..4 and y 0..5.
    inner.scissor = Rect{2, 0, 10, 5};
    render();
    ASSERT_EQ(draws().size(), 1u);
    ASSERT_EQ(draws()[0].vertexCount, 8);
    // Own x 2 lands at 200 + (2 - 5) * -1 = 203.
    EXPECT_FLOAT_EQ(vertex(0, 4).x, 203);  // own x 2..4 of the outer clip
    EXPECT_FLOAT_EQ(vertex(0, 5).x, 201);
    EXPECT_FLOAT_EQ(vertex(0, 7).y, 5);
    EXPECT_NEAR(vertex(0, 4).u * 64, 2, 0.01);
    EXPECT_NEAR(vertex(0, 7).v * 64, 5, 0.01);
}

TEST_F(DrawFixture, ARotatedQuadTakesTheRendererClipOnlyWhereItCrossesTheEdge) {
    const Texture t = region(pageA, 0, 0);
    auto& holder = image(root, t, 100, 100);
    holder.setScaleXY(10, 10);  // screen 100..200 both ways
    holder.scissor = Rect{0, 0, 10, 10};
    auto& inside = image(*holder.owner(), t, 5, 5);
    // A 20 pixel square on screen, centred at (150, 150). Turned by 45 degrees it reaches about 14
    // pixels each way, well short of the clip's edges.
    inside.setAnchor(5, 5).setScaleXY(0.2, 0.2).rotation = 45;
    auto& crossing = image(*holder.owner(), t, 0, 0);
    // The same square centred on the clip's corner at (100, 100). Cutting a turned square along
    // the edges would not leave a rectangle, so the quad keeps its shape and the renderer does the
    // clipping.
    crossing.setAnchor(5, 5).setScaleXY(0.2, 0.2).rotation = 45;
    render();
    // A change of renderer clip ends the batch, although the three quads share a page.
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_FALSE(draws()[0].clip) << "the holder and the rotated quad well inside";
    ASSERT_TRUE(draws()[1].clip);
    EXPECT_EQ(
        (std::tuple{draws()[1].clip->x, draws()[1].clip->y, draws()[1].clip->width, draws()[1].clip->height}),
        (std::tuple{100, 100, 100, 100}));
}

TEST_F(DrawFixture, SteadyFrameAllocatesNothing) {
    BitmapFont font;
    font.lineHeight = 10;
    font.pages = {nullptr};
    const Texture glyphPage = region(pageB, 0, 0);
    // The font holds a pointer to the page texture, which therefore has to live as long as the
    // font is drawn.
    font.pages[0] = &glyphPage;
    font.glyphs['A'] = {'A', 0, 0, 5, 8, 0, 0, 6, 0};
    const Texture a = region(pageA, 0, 0, true), b = region(pageA, 10, 0);
    for (int i = 0; i < 50; ++i) image(root, i % 3 ? a : b, i, i).rotation = i * 7;
    make(root).add<TextSprite>(font, "AAAA\nAA", TextAlign::Center);
    make(root).add<FillSprite>(0xFFFFFF, 100, 5).scissor = Rect{0, 0, 50, 5};
    make(root).add<MovieSprite>("m", std::vector<const Texture*>{&a, &b});
    // Warm-up renders, so that buffers can grow to the size of this scene before counting begins.
    // After that, identical frames have to make do with the memory they already hold.
    render();
    render();
    const testsupport::AllocationScope scope;
    for (int k = 0; k < 10; ++k) render();
    EXPECT_EQ(scope.count(), 0u);
}

TEST_F(DrawFixture, AnOpaqueBlackFillOnTheClearedFrameIsNotDrawn) {
    // The stage's backdrop under an opaque background: only the background reaches the renderer.
    const Texture background = region(pageA, 0, 0, true), other = region(pageB, 0, 0, true);
    Entity& stage = make(root);
    auto& backdrop = stage.add<FillSprite>(0x000000, 1136, 640);
    image(stage, background);
    render();
    // The backdrop is the first thing drawn, black and at full alpha, so leaving it out changes
    // nothing on a frame cleared to black.
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].texture, pageA);

    struct Case {
        const char* what;
        std::uint32_t colour;
        double alpha;
        bool drawnFirst;  // something else comes before it
    };
    // Each case breaks one condition for leaving the fill out. The colour must be exactly
    // 0x000000: even 0x000001 is drawn.
    const Case shown[] = {
        {"a colour", 0x000001, 1, false},
        {"faded black darkens what lies under it", 0x000000, 0.5, false},
        {"black over something drawn", 0x000000, 1, true},
    };
    for (const Case& c : shown) {
        while (root.firstChild()) root.firstChild()->detach();
        if (c.drawnFirst) image(root, other);
        // Attached after the other image so that the black fill has something under it to cover.
        root.addChild(stage);
        backdrop.color = c.colour;
        backdrop.alpha = c.alpha;
        render();
        // The fill and the background use different textures and cannot share a draw, hence two,
        // or three with the image before them.
        EXPECT_EQ(draws().size(), c.drawnFirst ? 3u : 2u) << c.what;
    }
}

TEST_F(DrawFixture, SpritesOnTopWaitForTheEndOfTheirGroupAndGoPageByPageWhereTheyDoNotOverlap) {
    // Two tanks (page A) each carrying two effects (pages B and C) that overlap each other, then a panel after
    // the group. The second tank's effects lie far from the first's, so each page's effects join one batch.
    const TextureHandle pageC = renderer.createTexture(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255).data());
    const Texture tank = region(pageA, 0, 0), onB = region(pageB, 0, 0), onC = region(pageC, 0, 0);
    Entity& group = make(root);
    group.add<OnTopGroup>();
    for (const double x : {0.0, 100.0}) {
        auto& carrier = image(group, tank, x, 0);
        image(*carrier.owner(), onB, 0, 2).drawOnTop = true;
        image(*carrier.owner(), onC, 0, 4).drawOnTop = true;
    }
    image(root, tank, 300, 0);
    render();
    std::vector<std::pair<TextureHandle, int>> seen;
    for (const auto& d : draws()) seen.emplace_back(d.texture, d.vertexCount / 4);
    // The tanks come first as one batch, followed by the effects page by page. The panel is on the
    // tanks' page but comes after the group, so it cannot join their batch.
    EXPECT_EQ(seen, (std::vector<std::pair<TextureHandle, int>>{{pageA, 2}, {pageB, 2}, {pageC, 2}, {pageA, 1}}));
    EXPECT_FLOAT_EQ(vertex(1, 1 * 4).x, 100);  // placed where it stands: on its own tank
    EXPECT_FLOAT_EQ(vertex(1, 0).y, 2);

    // Moved over the first tank's effects, the second tank's first effect may not pass the first tank's second.
    group.firstChild()->next()->get<ImageSprite>()->x = 5;
    render();
    seen.clear();
    for (const auto& d : draws()) seen.emplace_back(d.texture, d.vertexCount / 4);
    EXPECT_EQ(seen, (std::vector<std::pair<TextureHandle, int>>{
                        {pageA, 2}, {pageB, 1}, {pageC, 1}, {pageB, 1}, {pageC, 1}, {pageA, 1}}));
}
