/*
 * Checks the UTF-16 string type: building it from text, raw units and integers, appending,
 * searching, cutting, lower-casing and turning it into bytes. Lengths and positions are counted in
 * 16-bit units, not in bytes or characters.
 */
#include "foundation/string/LString.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace llib {
namespace {

// The suffix is compared with everything after the last dot, or with the whole text if there is no
// dot. So ".ltx" fails on "a.ltx", and an empty suffix matches "name.".
TEST(LString, ExtensionTestComparesTheTextAfterTheLastDot) {
    struct Case {
        const char16_t* name;
        const char* suffix;
        bool expected;
    } cases[] = {
        {u"a.b.ltx", "ltx", true}, {u"ltx", "ltx", true},        {u"a.LTX", "ltx", false},
        {u"a.ltx", ".ltx", false}, {u"name.", "", true},         {u"setting.env", "txt", false},
        {u"txt", "txt", true},     {u"a.txt.bak", "txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LString(c.name).endsWith(c.suffix), c.expected) << LString(c.name).size();
    }
}

// The count is in units of two bytes, low byte first. Here the second of three units is zero, so
// the B after it is dropped.
TEST(LString, RecordConstructorStopsAtTheFirstZeroUnit) {
    const unsigned char bytes[] = {0x41, 0x00, 0x00, 0x00, 0x42, 0x00};
    EXPECT_EQ(LString(3, bytes), u"A");
    const unsigned char kana[] = {0x42, 0x30, 0x44, 0x30}; // あい
    EXPECT_EQ(LString(2, kana), u"あい");
}

TEST(LString, AppendsChainTextsStringsBytesAndIntegers) {
    LString s(u"Map::");
    // Integers are appended as decimal text: -42 and then 0 give "-420".
    s.append(u"x").append(LString(u"y")).append("z").append(-42).append(0);
    EXPECT_EQ(s, u"Map::xyz-420");
    LString n;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    n = -2147483647 - 1;
    EXPECT_EQ(n, u"-2147483648");
    n = n; // self-assignment keeps the text
    EXPECT_EQ(n, u"-2147483648");
    EXPECT_EQ(LString(static_cast<const char16_t*>(nullptr)), u"");
}

// An empty pattern is found at 0 from the front and at the length, 6, from the back. A start equal
// to the length gives empty text, one beyond it throws, and an end past the text is cut to it.
TEST(LString, SearchesAndSubstrings) {
    const LString s(u"abcabc");
    EXPECT_EQ(s.indexOf(LString(u"bc")), 1);
    EXPECT_EQ(s.lastIndexOf(LString(u"bc")), 4);
    EXPECT_EQ(s.indexOf(LString()), 0);
    EXPECT_EQ(s.lastIndexOf(LString()), 6);
    EXPECT_EQ(s.indexOf(LString(u"x")), -1);
    EXPECT_EQ(s.substring(4), u"bc");
    EXPECT_EQ(s.substring(2, 100), u"cabc");
    EXPECT_EQ(s.substring(6), u"");
    try {
        (void)s.substring(7);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid string position");
    }
}

// Accented, full-width and Greek capitals stay as they are.
TEST(LString, LowerCaseMapsOnlyAsciiLetters) {
    EXPECT_EQ(LString(u"Image/Face.PNG ÀＡΑ").toLowerCase(), u"image/face.png ÀＡΑ");
}

TEST(LString, BufferHoldsAtMost1023Units) {
    EXPECT_TRUE(LString(std::u16string(1023, u'x')).toBuffer().has_value());
    EXPECT_FALSE(LString(std::u16string(1024, u'x')).toBuffer().has_value());
}

// The kana is U+3042, so its low byte 0x42 comes before 0x30.
TEST(LString, BytesAreUtf16LittleEndian) {
    const auto bytes = LString(u"aあ").getBytes();
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0].value(), 0x61);
    EXPECT_EQ(bytes[1].value(), 0x00);
    EXPECT_EQ(bytes[2].value(), 0x42);
    EXPECT_EQ(bytes[3].value(), 0x30);
}

} // namespace
} // namespace llib
