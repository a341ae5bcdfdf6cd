/*
 * Checks how StringTokenizer cuts a text into tokens, and that asking beyond the last one throws
 * instead of giving an empty string. Position and call count belong to the object, so the order of
 * nextToken calls within a test matters.
 */
#include "foundation/string/StringTokenizer.h"

#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::util {
namespace {

TEST(StringTokenizer, KeyValueLineGivesKeyThenValueThenNoSuchElement) {
    // The second argument is a set of single characters, not a separator string: "[" is skipped,
    // KEY ends at "]", and the run "] = " is skipped as a whole before value.
    StringTokenizer t(u"[KEY] = value", u"[], =");
    EXPECT_EQ(t.nextToken(), u"KEY");
    EXPECT_EQ(t.nextToken(), u"value");
    EXPECT_FALSE(t.hasMoreTokens());
    try {
        t.nextToken();
        FAIL();
    } catch (const excp::NoSuchElementException& e) {
        EXPECT_EQ(e.getMessage(), u"NoSuchElementException::値が取得できません。");
    }
    EXPECT_EQ(t.getCount(), 3); // the failing call counts too
}

TEST(StringTokenizer, RunsOfDelimitersNeverYieldEmptyTokens) {
    for (const char16_t* text : {u"a,b", u",,,a,,,,b,,,", u"a,b,"}) {
        StringTokenizer t(text, u",");
        EXPECT_EQ(t.nextToken(), u"a");
        EXPECT_EQ(t.nextToken(), u"b");
        EXPECT_THROW(t.nextToken(), excp::NoSuchElementException);
    }
    for (const char16_t* empty : {u"", u",,,"}) {
        StringTokenizer t(empty, u",");
        EXPECT_THROW(t.nextToken(), excp::NoSuchElementException);
    }
}

TEST(StringTokenizer, InterleavedTokenizersKeepTheirOwnPositions) {
    StringTokenizer outer(u"sentence a b", u" ");
    EXPECT_EQ(outer.nextToken(), u"sentence");
    StringTokenizer inner(u"x:y", u":");
    EXPECT_EQ(inner.nextToken(), u"x");
    EXPECT_EQ(outer.nextToken(), u"a");
    EXPECT_EQ(inner.nextToken(), u"y");
    EXPECT_EQ(outer.nextToken(), u"b");
}

} // namespace
} // namespace llib::util
