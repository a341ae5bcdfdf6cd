#include "platform/dialog/RecordingMessageBox.h"
#include "platform/dialog/SdlMessageBox.h"
#include "platform/window/TerminationSignals.h"
#include "tests/support/Headless.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <gtest/gtest.h>
#include <mutex>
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
    testsupport::boxes().clear();
    testsupport::boxes().scriptAnswer(kBoxYes);
    EXPECT_EQ(messageBoxBackend().show(nullptr, u"c", u"t", BoxKind::Question), kBoxYes);
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"c");
    testsupport::boxes().clear();
}

// A box shown through the service on a thread of its own, as the main
// thread shows one while it loads; the answer is -1 until it has come.
class BoxThread {
public:
    explicit BoxThread(BoxKind kind)
        : thread([this, kind] {
              answer = messageBoxBackend().show(nullptr, u"エラー", u"text", kind);
              answered = true;
          }) {}
    ~BoxThread() { thread.join(); }
    // Waits a while for the answer; a box that is never taken down is let go
    // (so that the test ends) and reported as not answered.
    bool waitForAnswer() {
        for (int i = 0; i < 5000 && !answered; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool came = answered;
        testsupport::boxes().release();
        return came;
    }
    std::atomic<int> answer{-1};

private:
    std::atomic<bool> answered{false};
    std::thread thread;
};

class EndingBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        installTerminationSignals();
    }
    void TearDown() override {
        restoreTerminationSignals();
        testsupport::boxes().release();
        testsupport::boxes().clear();
        setMessageBoxBackend(&testsupport::boxes());
    }
    static void waitForBoxes(std::size_t n) {
        for (int i = 0; i < 5000 && testsupport::boxes().count() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(EndingBoxes, ATerminationSignalTakesDownTheBoxThatShowsAndNoFurtherBoxShows) {
    for (const BoxKind kind : {BoxKind::Error, BoxKind::Information, BoxKind::Question}) {
        SCOPED_TRACE(static_cast<int>(kind));
        testsupport::boxes().clear();
        testsupport::boxes().hold(); // nobody answers
        BoxThread box(kind);
        waitForBoxes(1);
        std::raise(SIGTERM);
        ASSERT_TRUE(box.waitForAnswer());
        EXPECT_EQ(box.answer, kBoxFailed);
        EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
        // From now on the run is ending: no box is put up at all.
        testsupport::boxes().hold();
        EXPECT_EQ(messageBoxBackend().show(nullptr, u"c", u"t", kind), kBoxFailed);
        EXPECT_EQ(testsupport::boxes().count(), 1u);
        restoreTerminationSignals();
        installTerminationSignals();
    }
}

// Boxes that are answered at once, then one that nobody answers: shown
// while the watcher still looks after the quick ones, or after it has gone
// to rest, it is taken down all the same.
TEST_F(EndingBoxes, ABoxAfterABurstOfAnsweredBoxesIsTakenDownByTheSignal) {
    for (const int pauseMs : {0, 50}) {
        SCOPED_TRACE(pauseMs);
        testsupport::boxes().clear();
        constexpr std::size_t kQuick = 20;
        testsupport::boxes().holdFrom(kQuick);
        for (std::size_t i = 0; i < kQuick; ++i) {
            EXPECT_EQ(messageBoxBackend().show(nullptr, u"c", u"t", BoxKind::Error), kBoxOk);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        BoxThread box(BoxKind::Error);
        waitForBoxes(kQuick + 1);
        std::raise(SIGTERM);
        ASSERT_TRUE(box.waitForAnswer());
        EXPECT_EQ(box.answer, kBoxFailed);
        EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
        restoreTerminationSignals();
        installTerminationSignals();
    }
}

TEST_F(EndingBoxes, AfterASecondSigintNoBoxShows) {
    std::raise(SIGINT);
    EXPECT_EQ(messageBoxBackend().show(nullptr, u"c", u"t", BoxKind::Error), kBoxOk);
    std::raise(SIGINT);
    EXPECT_EQ(messageBoxBackend().show(nullptr, u"c", u"t", BoxKind::Error), kBoxFailed);
    EXPECT_EQ(testsupport::boxes().count(), 1u);
}

// A box that is not up yet when the signal comes: the first requests to
// take it down find nothing, as with a box still being made.
class SlowBox final : public MessageBoxBackend {
public:
    int show(WindowHandle, std::u16string_view, std::u16string_view, BoxKind) override {
        std::raise(SIGTERM); // after the service looked, before the box is up
        std::unique_lock lock(mutex);
        up = true;
        dismissed.wait(lock, [this] { return taken; });
        return kBoxFailed;
    }
    void dismissAll() override {
        std::lock_guard lock(mutex);
        ++requests;
        // Not up yet for the first two requests.
        if (up && requests > 2) {
            taken = true;
            dismissed.notify_all();
        }
    }
    std::mutex mutex;
    std::condition_variable dismissed;
    bool up = false;
    bool taken = false;
    int requests = 0;
};

TEST_F(EndingBoxes, ABoxThatComesUpJustAfterTheSignalIsTakenDownToo) {
    SlowBox slow;
    setMessageBoxBackend(&slow);
    BoxThread box(BoxKind::Error);
    const bool came = box.waitForAnswer();
    if (!came) {
        std::lock_guard lock(slow.mutex);
        slow.taken = true; // let the thread end
        slow.dismissed.notify_all();
    }
    EXPECT_TRUE(came);
    EXPECT_EQ(box.answer, kBoxFailed);
    EXPECT_GE(slow.requests, 3);
}

} // namespace
} // namespace platform
