#include "foundation/util/LMessageBox.h"

#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace llib::util {
namespace {

TEST(LMessageBox, EachOperationShowsItsCaptionTextAndKind) {
    auto& boxes = testsupport::boxes();
    boxes.clear();
    LMessageBox::setOwner(nullptr);
    EXPECT_EQ(LMessageBox::error(u"SoundWave::play()", u"バッファーにデータがありません。"), 1);
    LMessageBox::alert(u"a");
    LMessageBox::info(u"i");
    LMessageBox::padNotFound();
    // A box that fails must not count as consent: confirm turns it into 7, whereas Yes gives 6.
    boxes.scriptAnswer(platform::kBoxFailed); // closed without the Yes button
    EXPECT_EQ(LMessageBox::confirm(u"終了確認", u"q"), 7);
    boxes.scriptAnswer(platform::kBoxYes);
    EXPECT_EQ(LMessageBox::confirm(u"終了確認", u"q"), 6);

    using platform::BoxKind;
    const struct {
        const char16_t* caption;
        const char16_t* text;
        BoxKind kind;
    } expected[] = {
        {u"SoundWave::play()", u"バッファーにデータがありません。", BoxKind::Error},
        {u"エラー", u"a", BoxKind::Error},
        {u"表示", u"i", BoxKind::Information},
        {u"パッド検出", u"パッドが見つかりませんでした。", BoxKind::Warning},
        {u"終了確認", u"q", BoxKind::Question},
        {u"終了確認", u"q", BoxKind::Question},
    };
    const auto records = boxes.records();
    // Stops the test on a wrong count, since the loop below indexes expected by the number of
    // records.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].caption, expected[i].caption);
        EXPECT_EQ(records[i].text, expected[i].text);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].owner, nullptr);
    }
    int window = 0;
    LMessageBox::setOwner(&window);
    LMessageBox::info(u"owned");
    EXPECT_EQ(boxes.records().back().owner, &window);
    // window is a local variable, so leaving it set would give later boxes a dangling owner.
    LMessageBox::setOwner(nullptr);
    boxes.clear();
}

} // namespace
} // namespace llib::util
