/*
 * Checks how a bitmap font description is parsed and how a text sprite measures, aligns and draws
 * lines with it. The fixture parses a small font from disk and attaches a page texture that it
 * owns itself. Layout is checked through the sprite's natural size and hit area, and drawing
 * through a context that records the rectangles it is handed instead of painting them. The last
 * test repeats the layout with every metric doubled and expects the same stage pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/display/bitmap_font.hpp"
#include "engine/display/draw_context.hpp"
#include "engine/display/text_sprite.hpp"

using namespace engine;

namespace {

// The whole file is read through its stream buffer, line breaks included. A file that cannot be
// opened yields an empty string here, so the failure shows up later, in the parser or the checks.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(SB_FIXTURES) + "/display/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tiny font: 'A' advances 10, 'B' 9, space 5, the pair AB kerns by −2, lines are 14 high.
struct TinyFont : ::testing::Test {
    TinyFont() : font(BitmapFont::parse(readFixture("tiny.fnt"))) {
        page.page = 1;
        page.pageWidth = page.width = 32;
        page.pageHeight = page.height = 16;
        // The font holds a plain pointer to the page, so both live in the fixture and the page
        // must stay in place while a sprite draws.
        font.pages = {&page};
    }
    Texture page;
    BitmapFont font;
};

struct Quad {
    Rect source, dest;
};
// Keeps the source and destination of each image in drawing order and drops the transform, so the
// tests see glyph positions as the sprite lays them out, before any transform is applied.
struct RecordingContext : DrawContext {
    void drawImage(const Texture&, const Rect& source, const Rect& dest, const Affine&, double,
                   std::uint32_t) override {
        quads.push_back({source, dest});
    }
    void drawFill(std::uint32_t, const Rect&, const Affine&, double) override {}
    std::vector<Quad> quads;
};

}  // namespace

TEST_F(TinyFont, ParsesMetricsPagesAndKerning) {
    EXPECT_EQ(font.lineHeight, 14);
    EXPECT_EQ(font.base, 11);
    ASSERT_EQ(font.pageFiles.size(), 1u);
    EXPECT_EQ(font.pageFiles[0], "tiny font.png");  // a quoted value keeps its space
    ASSERT_NE(font.glyph('B'), nullptr);
    EXPECT_EQ(font.glyph('B')->x, 8);
    EXPECT_EQ(font.glyph('B')->xAdvance, 9);
    EXPECT_EQ(font.glyph('A')->yOffset, 2);
    // A character the font lacks gives a null pointer, so callers must check before reading its
    // metrics.
    EXPECT_EQ(font.glyph('C'), nullptr);
    EXPECT_EQ(font.kerning('A', 'B'), -2);
    // Kerning depends on the order of the pair, and a pair without an entry counts as 0.
    EXPECT_EQ(font.kerning('B', 'A'), 0);
}

TEST(BitmapFontParse, RejectsMalformedDescriptions) {
    const std::string common = "common lineHeight=14 base=11 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    // The shared common and page lines are well formed, so a case built on them fails for the part
    // it adds: the glyph asking for page 3, for example, when only page 0 is declared.
    const struct {
        const char* why;
        std::string text;
    } cases[] = {
        {"no common line", page},
        {"no page", "common lineHeight=14 base=11\n"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n"},
        {"not a number", common + page + "char id=65 x=0 y=0 width=eight height=1 xadvance=1\n"},
        {"missing field", common + page + "char id=65 x=0 y=0 width=1 height=1\n"},
        {"glyph on a missing page", common + page + "char id=65 x=0 y=0 width=1 height=1 xadvance=1 page=3\n"},
        {"page count disagrees", "common lineHeight=14 base=11 pages=2\n" + page},
        {"zero line height", "common lineHeight=0 base=0\n" + page},
    };
    for (const auto& c : cases) EXPECT_THROW(BitmapFont::parse(c.text), std::runtime_error) << c.why;
}

TEST_F(TinyFont, NaturalSizeIsWidestLineWithKerningByLineCount) {
    // Height is 14 times the number of lines, so two lines give 28 even when the second is empty.
    // Only the empty text measures 0 by 0 instead of one line high.
    const struct {
        const char* text;
        double width, height;
    } cases[] = {
        {"AB", 17, 14},                         // 10 − 2 + 9
        {"BA", 19, 14},                         // no kerning that way round
        {"A B", 24, 14},                        // the space breaks the pair
        {"AB\nA", 17, 28}, {"A\nBAB", 26, 28},  // 9 + 10 − 2 + 9
        {"A\n", 10, 28},                        // a trailing break starts an empty line
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        TextSprite text(font, c.text);
        EXPECT_DOUBLE_EQ(text.naturalWidth(), c.width) << c.text;
        EXPECT_DOUBLE_EQ(text.naturalHeight(), c.height) << c.text;
    }
}

TEST_F(TinyFont, PlacesGlyphsByOffsetsKerningAndLines) {
    TextSprite text(font, "AB\nB");
    RecordingContext context;
    text.draw(context, Affine{}, 1);
    // Two glyphs on the first line and one on the second: the line break itself draws nothing.
    ASSERT_EQ(context.quads.size(), 3u);
    EXPECT_DOUBLE_EQ(context.quads[0].dest.x, 1);  // A's x offset
    EXPECT_DOUBLE_EQ(context.quads[0].dest.y, 2);
    EXPECT_DOUBLE_EQ(context.quads[1].dest.x, 8);  // 10 − 2
    EXPECT_DOUBLE_EQ(context.quads[1].source.x, 8);
    // The pen returns to the left edge for the new line, and B has no x offset of its own.
    EXPECT_DOUBLE_EQ(context.quads[2].dest.x, 0);
    EXPECT_DOUBLE_EQ(context.quads[2].dest.y, 16);  // second line: 14 + 2
}

TEST_F(TinyFont, CentreAlignmentCentresEachLineOnTheOrigin) {
    TextSprite text(font, "AB\nA", TextAlign::Center);
    RecordingContext context;
    text.draw(context, Affine{}, 1);
    ASSERT_EQ(context.quads.size(), 3u);
    EXPECT_DOUBLE_EQ(context.quads[0].dest.x, -8.5 + 1);  // line of 17
    EXPECT_DOUBLE_EQ(context.quads[2].dest.x, -5 + 1);    // line of 10
    // The box spans the widest line, from −8.5 to 8.5, and both lines, 2 × 14 high. The glyph's
    // own offset of 1 does not shift it.
    const auto area = text.hitArea();
    ASSERT_TRUE(area);
    EXPECT_DOUBLE_EQ(area->x, -8.5);
    EXPECT_DOUBLE_EQ(area->width, 17);
    EXPECT_DOUBLE_EQ(area->height, 28);

    // A new alignment moves the box at once, without setting the text again.
    text.setAlign(TextAlign::Left);
    EXPECT_DOUBLE_EQ(text.hitArea()->x, 0);
}

TEST_F(TinyFont, SetTextRelaysAndSkipsUnknownGlyphs) {
    TextSprite text(font, "A");
    text.setText("AxB");  // no 'x': skipped, and it breaks no kerning pair since it is not there
    // 10 − 2 + 9: A and B still kern across the skipped character.
    EXPECT_DOUBLE_EQ(text.naturalWidth(), 17);
    text.setText("AB AB");
    EXPECT_DOUBLE_EQ(text.naturalWidth(), 17 + 5 + 17);
    EXPECT_EQ(text.text(), "AB AB");
}

TEST_F(TinyFont, AFontAtTwiceTheResolutionLaysOutAndDrawsInStagePixelsAsAtOne) {
    // The same font drawn on a page of twice the pixels: every metric doubled.
    BitmapFont sharp = font;
    sharp.scale = 2;
    sharp.lineHeight *= 2;
    sharp.base *= 2;
    // All seven numbers of a glyph must double together; one left behind would land at half its
    // place or size once the scale is divided out.
    for (auto& [id, g] : sharp.glyphs)
        for (int* v : {&g.x, &g.y, &g.width, &g.height, &g.xOffset, &g.yOffset, &g.xAdvance}) *v *= 2;
    for (auto& [pair, amount] : sharp.kernings) amount *= 2;
    Texture sharpPage = page;
    // Only the page's own pixel size doubles, to 64 by 32. Its width and height stay 32 by 16, the
    // size in stage pixels.
    sharpPage.scale = 2;
    sharpPage.pageWidth *= 2;
    sharpPage.pageHeight *= 2;
    // The copied font still points at the fixture's page, so the list has to be replaced.
    sharp.pages = {&sharpPage};

    // The first caption covers kerning and a second line, the other a space and the unkerned pair
    // BA: 10 + 5 + 9 + 10 = 34, against 68 / 2 on the sharp font.
    for (const char* caption : {"AB\nB", "A BA"}) {
        TextSprite one(font, caption, TextAlign::Center), two(sharp, caption, TextAlign::Center);
        EXPECT_DOUBLE_EQ(two.naturalWidth(), one.naturalWidth()) << caption;
        EXPECT_DOUBLE_EQ(two.naturalHeight(), one.naturalHeight()) << caption;
        RecordingContext drawnOne, drawnTwo;
        one.draw(drawnOne, Affine{}, 1);
        two.draw(drawnTwo, Affine{}, 1);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the first
        // one's size.
        ASSERT_EQ(drawnTwo.quads.size(), drawnOne.quads.size()) << caption;
        for (std::size_t i = 0; i < drawnOne.quads.size(); ++i) {
            const Quad &a = drawnOne.quads[i], &b = drawnTwo.quads[i];
            EXPECT_EQ((std::tuple{b.dest.x, b.dest.y, b.dest.width, b.dest.height}),
                      (std::tuple{a.dest.x, a.dest.y, a.dest.width, a.dest.height}))
                << caption << " glyph " << i;
            // The page is asked for in its stage pixels too; the draw pass maps them onto its own.
            EXPECT_EQ((std::tuple{b.source.x, b.source.y, b.source.width, b.source.height}),
                      (std::tuple{a.source.x, a.source.y, a.source.width, a.source.height}))
                << caption << " glyph " << i;
        }
    }
}
