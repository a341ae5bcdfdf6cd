#include "platform/dialog/RecordingMessageBox.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>
#include <thread>

namespace platform {
namespace {

TEST(RecordingMessageBox, RecordsBoxesAndAnswersFromTheScriptThenByKind) {
    RecordingMessageBox boxes;
    boxes.scriptAnswer(kBoxYes);
    EXPECT_EQ(boxes.show(nullptr, u"終了確認", u"text", BoxKind::Question), kBoxYes);
    EXPECT_EQ(boxes.show(nullptr, u"c", u"t", BoxKind::Question), kBoxNo);
    EXPECT_EQ(boxes.show(nullptr, u"c", u"t", BoxKind::Error), kBoxOk);
    const auto records = boxes.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].caption, u"終了確認");
    EXPECT_EQ(records[0].kind, BoxKind::Question);
    EXPECT_EQ(records[0].thread, std::this_thread::get_id());
}

TEST(RecordingMessageBox, HoldKeepsABoxOpenUntilReleased) {
    RecordingMessageBox boxes;
    boxes.hold();
    int answer = -1;
    std::thread t([&] { answer = boxes.show(nullptr, u"c", u"t", BoxKind::Question); });
    while (boxes.count() == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(boxes.records()[0].thread, t.get_id());
    boxes.release();
    t.join();
    EXPECT_EQ(answer, kBoxNo);
}

TEST(MessageBoxBackend, TestBinariesRouteEveryBoxToTheRecorder) {
    EXPECT_EQ(&messageBoxBackend(), &testsupport::boxes());
}

} // namespace
} // namespace platform
