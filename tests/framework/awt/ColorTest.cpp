/*
 * Covers the range checks of the four-component constructor and the packed 32-bit form. Checked
 * construction throws on a bad component, while the packed constructor just splits its bytes.
 */
#include "framework/awt/Color.h"

#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::awt {
namespace {

TEST(Color, ChecksComponentsInOrderAndNamesTheFirstBadOne) {
    struct Case {
        int r, g, b, a;
        const char16_t* message;
    } cases[] = {
        {256, 0, 0, 0, u"赤成分が0～255の値でありません。"},
        {0, -1, 300, 0, u"緑成分が0～255の値でありません。"},
        {0, 0, 256, 0, u"青成分が0～255の値でありません。"},
        {0, 0, 0, -1, u"α成分が0～255の値でありません。"},
    };
    // The second row has two bad components, green -1 and blue 300; the message must name green,
    // which is checked first.
    for (const Case& c : cases) {
        try {
            Color(c.r, c.g, c.b, c.a);
            FAIL();
        } catch (const excp::IllegalArgumentException& e) {
            EXPECT_EQ(e.getMessage(), c.message);
        }
    }
}

TEST(Color, PacksAsArgbAndUnpacksWithoutChecks) {
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).toARGB(), 0x78123456u);
    const Color c(0x80FF0102u);
    EXPECT_EQ(c.alpha, 0x80);
    EXPECT_EQ(c.red, 0xFF);
    EXPECT_EQ(c.green, 0x01);
    EXPECT_EQ(c.blue, 0x02);
    // A default color is opaque black, whereas clear also zeroes alpha and leaves it fully
    // transparent.
    EXPECT_EQ(Color().toARGB(), 0xFF000000u);
    Color cleared;
    cleared.clear();
    EXPECT_EQ(cleared.toARGB(), 0u);
}

} // namespace
} // namespace llib::awt
