/*
 * Pins the exact wording of the exception messages, how their parts are joined and cut, and who
 * owns the text. Each check builds an exception and compares getMessage with the full expected
 * string, so any change of wording shows up here.
 */
#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::excp {
namespace {

TEST(Exception, DefaultMessagesNameTheirClass) {
    struct Case {
        // Kept as an LString of its own, because each exception in the table is a temporary that
        // is gone before the loop compares.
        LString message;
        const char16_t* expected;
    } cases[] = {
        {Exception().getMessage(), u"例外が発生しました。"},
        {IOException().getMessage(), u"IOException::ファイル入出力の際に何か失敗しました。"},
        {EOFException().getMessage(), u"EOFException::ファイルの終端に来ています。"},
        {NullPointerException().getMessage(), u"NullPointerException::参照先がありません。"},
        {EmptyException().getMessage(), u"EmptyException::空のデータ構造にアクセスされました。"},
        {NoSuchElementException().getMessage(), u"NoSuchElementException::値が取得できません。"},
        {IllegalArgumentException().getMessage(),
         u"IllegalArgumentException::不当な引数が指定されました。"},
        {ValueFormatException().getMessage(),
         u"ValueFormatException::値変換中に例外が発生しました。"},
        {NumberFormatException().getMessage(),
         u"NumberFormatException::値変換中に例外が発生しました。"},
        {FileNotFoundException().getMessage(),
         u"FileNotFoundException::ファイルが見つかりませんでした。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, c.expected);
    }
}

TEST(Exception, JoinedAndPathMessages) {
    // The two parts are joined with nothing in between.
    EXPECT_EQ(
        Exception(u"Map::getUpValue()", u"予期しないブロックIDが取得されました。").getMessage(),
        u"Map::getUpValue()予期しないブロックIDが取得されました。");
    // forPath puts a line break and a full-width colon before the path, while the two-part
    // constructor below adds nothing: there the colon belongs to the first argument.
    EXPECT_EQ(FileNotFoundException::forPath(u"data/x.dat").getMessage(),
              u"FileNotFoundException::ファイルが見つかりませんでした。\n：data/x.dat");
    EXPECT_EQ(FileNotFoundException(u"ファイルが存在しません。：", u"a.png").getMessage(),
              u"ファイルが存在しません。：a.png");
    EXPECT_EQ(
        ArrayIndexOutOfBoundsException(-1).getMessage(),
        u"ArrayIndexOutOfBoundsException::不正なインデックスを使って配列がアクセスされました：-1");
    EXPECT_EQ(CanNotConnectException(u"pad").getMessage(), u"pad");
    const LString longText(std::u16string(2000, u'x'));
    // 1 + 2000 characters go in and 1023 come out: a long message is cut, not refused.
    EXPECT_EQ(Exception(u"p", longText).getMessage().size(), 1023u);
}

TEST(Exception, NumberFormatIsAValueFormatAndCopiesOwnTheirText) {
    // Caught as the base type, which proves that a handler for ValueFormatException also gets
    // number errors. A type outside that family would escape and fail the test.
    try {
        throw NumberFormatException(u"prefix", u"text");
    } catch (const ValueFormatException& e) {
        EXPECT_EQ(e.getMessage(), u"prefixtext");
    }
    auto* original = new IOException(u"copy me");
    const IOException copy(*original);
    // The original is destroyed before the copy is read, so a copy that merely pointed at the
    // original's text would be caught out.
    delete original;
    EXPECT_EQ(copy.getMessage(), u"copy me");
}

} // namespace
} // namespace llib::excp
