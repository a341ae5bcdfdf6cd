/*
 * Holds the text conversions to exact results. The Unicode ones put U+FFFD in place of malformed
 * input, while the CP932 ones give no result at all, so a caller has to check for one.
 */
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(TextCodec, Utf8RoundTripsThroughUtf16IncludingSurrogatePairs) {
    const std::string utf8 = "翠陵－常世の千灯－ a\\~ \xF0\x9F\x98\x80";
    const std::u16string utf16 = utf8ToUtf16(utf8);
    EXPECT_EQ(utf16.substr(0, 2), u"翠陵");
    // 0x1F600 - 0x10000 = 0xF600, whose low ten bits are 0x200, and 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(utf16.back(), 0xDE00); // low surrogate of U+1F600
    EXPECT_EQ(utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(utf16ToUtf32(utf16).back(), U'\U0001F600');
}

TEST(TextCodec, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(utf8ToUtf16("a\xC3"), u"a\uFFFD");         // truncated sequence
    // 0xC0 can't start a valid sequence and 0xAF is a continuation byte on its own, so each gets
    // its own replacement.
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong '/'
    // A high surrogate with no low one after it; EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

struct Cp932Case {
    std::string bytes;
    std::u16string text;
};

class Cp932 : public ::testing::TestWithParam<Cp932Case> {};

TEST_P(Cp932, DecodesAndEncodesTheMicrosoftMapping) {
    EXPECT_EQ(decodeCp932(GetParam().bytes), GetParam().text);
    EXPECT_EQ(encodeCp932(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Cp932,
                         ::testing::Values(Cp932Case{"\x82\xA0", u"あ"},
                                           Cp932Case{"\x5C", u"\\"},     // not YEN SIGN
                                           Cp932Case{"\x7E", u"~"},      // not OVERLINE
                                           Cp932Case{"\x81\x60", u"～"}, // U+FF5E, not U+301C
                                           Cp932Case{"\x87\x40", u"①"},  // NEC row 13
                                           Cp932Case{"a\r\nb", u"a\r\nb"}));

TEST(TextCodec, Cp932RejectsUndefinedAndTruncatedSequences) {
    EXPECT_FALSE(decodeCp932("\x82"));     // lead byte at the end
    EXPECT_FALSE(decodeCp932("\x85\x40")); // unassigned
    EXPECT_FALSE(encodeCp932(u"\U0001F600"));
}

} // namespace
} // namespace platform
