/*
 * Draws text into textures with a fake font backend whose glyphs are solid blocks, so the expected
 * pixels can be worked out by hand. The backend is installed through a global setter, and both
 * drawing and measuring open their fonts through it; it has to be in place before a font is opened
 * and removed before the fake is destroyed. The texture is as wide as the widest line's summed
 * advances and as high as the number of lines times the line height. The last test checks LFont by
 * itself.
 */
#include "foundation/excp/Exception.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/LFont.h"
#include "framework/graphics/TextMeasure.h"
#include "framework/graphics/Texture.h"
#include "platform/font/FakeFonts.h"
#include "platform/graphics/FaultInjectingDevice.h"

#include <gtest/gtest.h>
#include <memory>

namespace llib::dxt {
namespace {

using material::Texture;
using platform::font::FakeFontBackend;
using platform::font::Glyph;

// Lines 10 high with the baseline at row 8; "A" is a 4x6 block of level 16
// whose top is 6 rows above the baseline, in a cell 5 wide.
class Text : public ::testing::Test {
protected:
    void SetUp() override {
        fonts.metrics = {10, 8};
        // The arguments are the advance, the box's width and height, its left offset and its top
        // above the baseline. "B" is thus a 2x2 block at the top left of a cell 7 wide.
        fonts.glyphs[u'A'] = FakeFontBackend::solid(5, 4, 6, 1, 6);
        fonts.glyphs[u'B'] = FakeFontBackend::solid(7, 2, 2, 0, 8);
        fonts.glyphs[u' '] = FakeFontBackend::solid(3, 3, 3, 0, 8); // must stay blank
        fonts.glyphs[u'\u3000'] = FakeFontBackend::solid(10, 3, 3, 0, 8);
        fonts.glyphs[u'\t'] = Glyph{4, 0, 0, 0, 0, 0, {}};
        platform::font::setFontBackend(&fonts);
    }
    // The global pointer refers to a member of this fixture and must not outlive it.
    void TearDown() override { platform::font::setFontBackend(nullptr); }

    std::unique_ptr<Texture> draw(const char16_t* text, std::uint32_t colour = 0xFF102030u) {
        auto t = std::make_unique<Texture>();
        // EXPECT rather than ASSERT, since an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(DirectGraphics::drawAntiAliasingString(font, *t, &device, text, colour));
        return t;
    }
    std::uint32_t at(const Texture& t, int x, int y) { return t.texture->pixel(x, y); }

    FakeFontBackend fonts;
    platform::gfx::FaultInjectingDevice device;
    awt::LFont font;
};

TEST_F(Text, GlyphsLandAtTheirOriginsBelowTheAscent) {
    const auto tHeld = draw(u"A");
    const Texture& t = *tHeld;
    EXPECT_EQ(t.width, 5);
    EXPECT_EQ(t.height, 10);
    // Rows 8 - 6 = 2 to 7, columns 1 to 4.
    EXPECT_EQ(at(t, 1, 2), 0xFF102030u);
    EXPECT_EQ(at(t, 4, 7), 0xFF102030u);
    EXPECT_EQ(at(t, 0, 2), 0u);
    EXPECT_EQ(at(t, 1, 1), 0u);
    EXPECT_EQ(at(t, 1, 8), 0u);
}

TEST_F(Text, LinesStackLeftAligned) {
    const auto tHeld = draw(u"AB\nA");
    const Texture& t = *tHeld;
    EXPECT_EQ(t.width, 12);               // 5 + 7
    EXPECT_EQ(t.height, 20);              // two lines
    EXPECT_EQ(at(t, 1, 12), 0xFF102030u); // the third glyph at the left of line 2
    EXPECT_EQ(at(t, 6, 12), 0u);          // line 2 is narrower: the rest is clear
    // "B": its box's top is 8 rows above the baseline at row 8, so rows 0-1.
    EXPECT_EQ(at(t, 5, 0), 0xFF102030u);
    EXPECT_EQ(at(t, 6, 1), 0xFF102030u);
    EXPECT_EQ(at(t, 7, 0), 0u);
    EXPECT_EQ(at(t, 5, 2), 0u);
    // A trailing newline opens an empty second line: it adds 10 rows but no width.
    const auto trailingHeld = draw(u"A\n");
    const Texture& trailing = *trailingHeld;
    EXPECT_EQ(trailing.height, 20);
    EXPECT_EQ(trailing.width, 5);
}

TEST_F(Text, SpacesAndBlankGlyphsOnlyAdvance) {
    const auto tHeld = draw(u" \u3000\tA");
    const Texture& t = *tHeld;
    EXPECT_EQ(t.width, 3 + 10 + 4 + 5);
    // The first 17 columns are the advances 3 + 10 + 4. The two spaces have filled bitmaps in the
    // fake, so this fails if a space's bitmap is ever drawn.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(at(t, x, y), 0u) << x << "," << y;
    EXPECT_EQ(at(t, 18, 2), 0xFF102030u);
}

// Characters the face cannot give (a lone surrogate, an unmapped unit) draw
// nothing and take no room; a glyph whose bitmap is shorter than its box
// says is not read.
TEST_F(Text, UnmappedAndBrokenGlyphsWriteNothing) {
    // A 4x4 box needs 16 bytes and the bitmap has 3, so reading it by its box would run past the
    // end.
    fonts.glyphs[u'X'] = Glyph{6, 4, 4, 0, 8, 4, std::vector<std::uint8_t>(3, 16)};
    // The escape \xD800 ends at "Z" because that is no hex digit; an "A" in its place would become
    // part of the number.
    const auto tHeld = draw(u"A\xD800ZXA");
    const Texture& t = *tHeld;
    // The broken glyph still takes its advance of 6, while the surrogate and "Z" add nothing. The
    // last "A" therefore starts at column 11 and its block at 12.
    EXPECT_EQ(t.width, 5 + 6 + 5);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 11; ++x)
            ASSERT_EQ(at(t, x, y), 0u);
    EXPECT_EQ(at(t, 12, 2), 0xFF102030u);
}

TEST_F(Text, OverhangingGlyphsAreCutAtTheCellEdge) {
    // Box 6 wide from origin -1 in a cell 3 wide: only columns 0-2 of the cell.
    fonts.glyphs[u'W'] = FakeFontBackend::solid(3, 6, 2, -1, 8);
    const auto tHeld = draw(u"WA");
    const Texture& t = *tHeld;
    EXPECT_EQ(at(t, 0, 0), 0xFF102030u);
    EXPECT_EQ(at(t, 2, 0), 0xFF102030u);
    EXPECT_EQ(at(t, 3, 0), 0u); // the next cell holds only "A", which starts lower
}

TEST_F(Text, GreyLevelsMapToAlphas) {
    // The expected values follow two truncating steps, level x 255 / 16 and then x colour alpha /
    // 255. Level 8 gives 127, and with alpha 128 it gives 127 x 128 / 255 = 63; a single step of 8
    // x 128 / 16 would give 64.
    const struct {
        std::uint8_t level;
        std::uint32_t colourAlpha;
        std::uint32_t alpha;
    } cases[] = {{1, 255, 15}, {8, 255, 127},  {15, 255, 239}, {16, 255, 255},
                 {8, 128, 63}, {16, 128, 128}, {15, 128, 119}};
    for (const auto& c : cases) {
        fonts.glyphs[u'L'] = FakeFontBackend::solid(1, 1, 1, 0, 8, c.level);
        const auto tHeld = draw(u"L", c.colourAlpha << 24 | 0x00FFFFFFu);
        const Texture& t = *tHeld;
        EXPECT_EQ(at(t, 0, 0) >> 24, c.alpha) << int(c.level) << " " << c.colourAlpha;
        // Coverage goes into the alpha only: the colour stays at full strength and is not
        // premultiplied.
        EXPECT_EQ(at(t, 0, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
    }
}

TEST_F(Text, TransparentColourLeavesTheTextureAlone) {
    const auto held = draw(u"A");
    Texture& t = *held;
    // A colour of alpha 0 is refused by the return value, before the texture is touched: "AB"
    // would have made it 12 wide.
    EXPECT_FALSE(DirectGraphics::drawAntiAliasingString(font, t, &device, u"AB", 0x00FFFFFFu));
    EXPECT_EQ(t.width, 5);
}

TEST_F(Text, TextWithoutPixelsIsRefused) {
    Texture t;
    // The empty string and the lone surrogate both come to a width of 0, for which no texture can
    // be made. Unlike the transparent colour, this raises an exception.
    EXPECT_THROW(DirectGraphics::drawAntiAliasingString(font, t, &device, u"", 0xFFFFFFFFu),
                 excp::IllegalArgumentException);
    EXPECT_THROW(DirectGraphics::drawAntiAliasingString(font, t, &device, u"\xD800", 0xFFFFFFFFu),
                 excp::IllegalArgumentException);
}

TEST_F(Text, FontDescriptionReachesTheFontService) {
    awt::LFont bold(30, u"ＭＳ ゴシック");
    bold.style = awt::LFont::STYLE_BOLD | awt::LFont::STYLE_ITALIC;
    Texture t;
    DirectGraphics::drawAntiAliasingString(bold, t, &device, u"A", 0xFFFFFFFFu);
    ASSERT_FALSE(fonts.opened.empty());
    EXPECT_EQ(fonts.opened.back().height, 30);
    EXPECT_EQ(fonts.opened.back().weight, 700);
    EXPECT_TRUE(fonts.opened.back().italic);
    EXPECT_EQ(fonts.opened.back().faceName, u"ＭＳ ゴシック");
}

TEST_F(Text, MeasureSumsAdvances) {
    awt::TextMeasure measure(font);
    EXPECT_EQ(measure.getWidth(u"AB A"), 5 + 7 + 3 + 5);
    EXPECT_EQ(measure.getHeight(), 10);
    // Set only after the first measure has done its work. A measure that can't open its font
    // answers -1, which no sum of advances here can give.
    fonts.failOpen = true;
    awt::TextMeasure failed(font);
    EXPECT_EQ(failed.getWidth(u"A"), -1);
    EXPECT_EQ(failed.getHeight(), -1);
}

TEST(LFont, DefaultsWeightsAndCopies) {
    const awt::LFont component;
    EXPECT_EQ(component.height, 23);
    EXPECT_EQ(component.getFaceName(), u"ＭＳ ゴシック");
    const awt::LFont bare = awt::LFont::bare();
    EXPECT_EQ(bare.height, 20);
    EXPECT_TRUE(bare.getFaceName().empty());
    const struct {
        std::uint32_t style;
        std::int32_t weight;
    } weights[] = {{0, 400}, {2, 300}, {4, 700}, {6, 300}, {8, 400}, {16 | 32, 400}};
    for (const auto& w : weights) {
        awt::LFont f;
        f.style = w.style;
        EXPECT_EQ(f.getWeight(), w.weight) << w.style;
    }
    // This test has no fixture and installs its own backend. The fake is declared before the fonts
    // opened through it, so it is destroyed after them.
    FakeFontBackend fonts;
    platform::font::setFontBackend(&fonts);
    awt::LFont owner(12, u"a");
    ASSERT_NE(owner.createFont(), nullptr);
    awt::LFont other(40, u"b");
    // Gives the target a font of its own, so that the null handle after the assignment shows that
    // font was dropped and the source's handle was not taken over.
    other.createFont();
    other = owner; // copies the description, drops its own font
    EXPECT_EQ(other.height, 12);
    EXPECT_EQ(other.handle, nullptr);
    EXPECT_NE(owner.handle, nullptr);
    platform::font::setFontBackend(nullptr);
    awt::LFont longName(10, LString(std::u16string(100, u'x')));
    // A face name of 100 characters is cut to 63.
    EXPECT_EQ(longName.getFaceName().size(), 63u);
}

} // namespace
} // namespace llib::dxt
