#include "platform/dialog/RecordingMessageBox.h"
#include "platform/dialog/SdlMessageBox.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

TEST(RecordingMessageBox, DismissTakesDownTheBoxesShowingNowOnly) {
    RecordingMessageBox boxes;
    boxes.hold();
    int answers[2] = {-1, -1};
    std::thread a([&] { answers[0] = boxes.show(nullptr, u"c", u"t", BoxKind::Question); });
    std::thread b([&] { answers[1] = boxes.show(nullptr, u"c", u"t", BoxKind::Error); });
    while (boxes.count() < 2) {
        std::this_thread::yield();
    }
    boxes.dismissAll();
    a.join();
    b.join();
    EXPECT_EQ(answers[0], kBoxFailed);
    EXPECT_EQ(answers[1], kBoxFailed);
    EXPECT_EQ(boxes.dismissedCount(), 2u);
    // A box shown afterwards waits as usual.
    int later = -1;
    std::thread c([&] { later = boxes.show(nullptr, u"c", u"t", BoxKind::Question); });
    while (boxes.count() < 3) {
        std::this_thread::yield();
    }
    boxes.release();
    c.join();
    EXPECT_EQ(later, kBoxNo);
}

TEST(SdlMessageBox, DismissEndsTheChildProcessesThatShowBoxes) {
    // SDL's X11 box is drawn by a forked child of the program; one that
    // only waits stands in for it here.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (;;) {
            ::pause();
        }
    }
    SdlMessageBox().dismissAll();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(MessageBoxBackend, TestBinariesRouteEveryBoxToTheRecorder) {
    EXPECT_EQ(&messageBoxBackend(), &testsupport::boxes());
}

} // namespace
} // namespace platform
