/*
 * Checks glyph data at three levels: the mapping from coverage to 17 levels, the FreeType backend
 * on installed fonts, and the fake backend that other tests use. Both backends are used alike:
 * open gives a face, and the face gives glyphs with an advance, a box and levels. A missing glyph
 * is an empty result, which is tested before use where it may occur.
 */
#include "platform/font/FakeFonts.h"
#include "platform/font/FreeTypeFonts.h"

#include <gtest/gtest.h>

namespace platform::font {
namespace {

// The figures fit coverage x 16 / 255 rounded to the nearest level: 7 gives 0.44 and so 0, 8 gives
// 0.502 and so 1, 247 gives 15.498 and so 15.
TEST(Fonts, CoverageQuantisesTo17Levels) {
    EXPECT_EQ(coverageToLevel(0), 0);
    EXPECT_EQ(coverageToLevel(7), 0);
    EXPECT_EQ(coverageToLevel(8), 1);
    EXPECT_EQ(coverageToLevel(127), 8);
    EXPECT_EQ(coverageToLevel(247), 15);
    EXPECT_EQ(coverageToLevel(248), 16);
    EXPECT_EQ(coverageToLevel(255), 16);
}

// These use the machine's real fonts: the Japanese gothic face is part of
// the project's set-up.
TEST(FreeTypeFonts, UnknownWindowsFaceGivesAJapaneseFace) {
    FreeTypeFontBackend backend;
    auto face = backend.open({23, 400, false, u"ＭＳ ゴシック"});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->metrics().height, 23);
    // IPAGothic: ascent 1802 of 2048 units, 23 x 1802 / 2048 = 20.2.
    EXPECT_EQ(face->metrics().ascent, 20);
    const auto kanji = face->glyph(u'漢');
    ASSERT_TRUE(kanji);
    EXPECT_EQ(kanji->advance, 23);
    EXPECT_GT(kanji->boxWidth, 10);
    EXPECT_GT(kanji->boxHeight, 10);
    // A half-width letter advances half the height of 23, 11.5 rounded up to 12. With the kanji's
    // 23 that makes the text width of 35 below.
    EXPECT_EQ(face->glyph(u'A')->advance, 12);
    EXPECT_TRUE(face->glyph(u'＠'));
    EXPECT_TRUE(face->glyph(u'▼'));
    EXPECT_EQ(face->textWidth(u"漢A"), 35);
}

TEST(FreeTypeFonts, BlankGlyphsAdvanceWithEmptyBoxes) {
    FreeTypeFontBackend backend;
    auto face = backend.open({23, 400, false, u""});
    ASSERT_NE(face, nullptr);
    for (char16_t blank : {u' ', u'\u3000', u'\t', u'\u00A0', u'\u200B'}) {
        const auto g = face->glyph(blank);
        // A font may lack some of these characters, which is allowed; one that is present must
        // have no ink. The two spaces below have to exist, as text needs their advance.
        if (g) {
            EXPECT_EQ(g->boxWidth * g->boxHeight, 0) << int(blank);
            EXPECT_TRUE(g->levels.empty()) << int(blank);
        }
    }
    EXPECT_EQ(face->glyph(u' ')->advance, 12);
    EXPECT_EQ(face->glyph(u'\u3000')->advance, 23);
    // Half of a surrogate pair is no character on its own, so it has no glyph.
    EXPECT_FALSE(face->glyph(u'\xD800'));
}

TEST(FreeTypeFonts, LevelsStayWithin0To16AndBoldIsWider) {
    FreeTypeFontBackend backend;
    auto regular = backend.open({23, 400, false, u"default"});
    auto bold = backend.open({23, 700, false, u"default"});
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    const auto g = regular->glyph(u'あ');
    ASSERT_TRUE(g);
    // Set once some pixel reaches 16, which shows that the top of the scale is really used and not
    // just respected.
    bool full = false;
    for (std::uint8_t l : g->levels) {
        ASSERT_LE(l, 16);
        full = full || l == 16;
    }
    EXPECT_TRUE(full);
    // Boldness is judged by ink, the sum of all levels in the glyph, and not by its advance.
    int inkRegular = 0, inkBold = 0;
    for (std::uint8_t l : g->levels)
        inkRegular += l;
    const auto b = bold->glyph(u'あ');
    ASSERT_TRUE(b);
    for (std::uint8_t l : b->levels)
        inkBold += l;
    EXPECT_GT(inkBold, inkRegular);
}

TEST(FakeFonts, HandsOutTheGivenGlyphs) {
    FakeFontBackend fake;
    fake.glyphs[u'a'] = FakeFontBackend::solid(5, 3, 4, 1, 7, 8);
    auto face = fake.open({12, 700, true, u"x"});
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->glyph(u'a')->level(2, 3), 8);
    EXPECT_FALSE(face->glyph(u'b'));
    // The two a's advance 5 each, and b, which has no glyph, adds nothing.
    EXPECT_EQ(face->textWidth(u"aba"), 10);
    EXPECT_EQ(fake.opened.at(0).weight, 700);
    fake.failOpen = true;
    EXPECT_EQ(fake.open({}), nullptr);
}

} // namespace
} // namespace platform::font
