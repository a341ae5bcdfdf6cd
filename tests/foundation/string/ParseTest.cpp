/*
 * Runs parseInt and parseBool over fixed texts. The integer side stops at the first character it
 * cannot use, gives 0 when no digit was read and pins overflow to the 32-bit limits, while the
 * boolean side throws on near misses.
 */
#include "foundation/string/Parse.h"

#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::util {
namespace {

TEST(ParseInt, FollowsTheRuntimeConversionAndClamps) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // the literal would take a wider type before the minus applied.
    struct Case {
        const char16_t* text;
        std::int32_t expected;
    } cases[] = {
        {u"  42abc", 42},
        {u"-7", -7},
        {u"abc", 0},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
        {u"+15", 15},
        {u"\t\n 8", 8},
        {u"\u30008", 0}, // an ideographic space is not white space
        {u"", 0},
        {u"-", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.expected) << LString(c.text).size();
    }
}

TEST(ParseBool, AcceptsOnlyTheExactWords) {
    EXPECT_TRUE(parseBool(u"true"));
    EXPECT_FALSE(parseBool(u"false"));
    for (const char16_t* bad : {u"True", u" true", u"", u"1"}) {
        try {
            parseBool(bad);
            FAIL();
        } catch (const excp::NumberFormatException& e) {
            EXPECT_EQ(e.getMessage(),
                      std::u16string(u"文字列がbool値のフォーマットでありません。：") + bad);
        }
    }
}

} // namespace
} // namespace llib::util
