/*
 * Drives the fake window through creation, closing, presenting and signals, and checks the
 * letterbox arithmetic. A close runs in stages: a request or a signal comes out of peek() as a
 * message, one per call, and dispatch() carries it out, asking the close query or destroying the
 * window, after which Quit follows. The signal tests install process-wide handlers and restore
 * them at the end, so that later tests start without them.
 */
#include "platform/window/FakeWindow.h"
#include "platform/window/Letterbox.h"
#include "platform/window/TerminationSignals.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using platform::FakeWindow;
using platform::WindowMessage;

// Gives a preset answer and counts the questions, so a test can tell a refused close from one that
// never asked.
struct Query final : platform::CloseQuery {
    bool answer = false;
    int asked = 0;
    bool canClose() override {
        ++asked;
        return answer;
    }
};

TEST(WindowTest, RefusedCloseKeepsWindowAndQueuesNothing) {
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 800, 600, false}, 0, 0), platform::WindowStatus::Ok);
    Query q;
    w.setCloseQuery(&q);
    w.requestClose();
    WindowMessage m;
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::CloseRequest);
    w.dispatch(m);
    EXPECT_EQ(q.asked, 1);
    EXPECT_TRUE(w.exists());
    // A Quit here would mean that the run ends with the window still open.
    EXPECT_FALSE(w.peek(m));
}

TEST(WindowTest, GrantedCloseDestroysThenQueuesOneQuit) {
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 800, 600, false}, 0, 0), platform::WindowStatus::Ok);
    Query q;
    q.answer = true;
    w.setCloseQuery(&q);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.exists());
    EXPECT_EQ(w.destroyCount(), 1);
    // A closed window neither asks again nor queues a second quit.
    EXPECT_FALSE(w.close());
    // destroy() on a window already gone must do nothing; the single Quit below shows that it
    // queued no other.
    w.destroy();
    WindowMessage m;
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::Quit);
    EXPECT_FALSE(w.peek(m));
    EXPECT_EQ(q.asked, 1);
}

TEST(WindowTest, OneMessagePerPeekInOrder) {
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 800, 600, false}, 0, 0), platform::WindowStatus::Ok);
    w.queue(WindowMessage::FocusLost);
    w.requestClose();
    WindowMessage m;
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::FocusLost);
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::CloseRequest);
    EXPECT_FALSE(w.peek(m));
}

TEST(WindowTest, CursorIsACounterShownAtZeroOrMore) {
    FakeWindow w;
    struct Step {
        bool show;
        int count;
        bool visible;
    };
    // Window start (+1), switch to full screen (-1, -1), back (+1, -1).
    const Step steps[] = {
        {true, 1, true}, {false, 0, true}, {false, -1, false}, {true, 0, true}, {false, -1, false}};
    // The count starts at 0 and the call returns the new value, so hiding at 1 gives 0 and the
    // cursor still shows; the next hide gives -1.
    for (const Step& s : steps) {
        EXPECT_EQ(w.showCursor(s.show), s.count);
        EXPECT_EQ(w.cursorVisible(), s.visible);
    }
}

TEST(WindowTest, PresentKeepsFrameRowsByPitch) {
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 2, 2, false}, 0, 0), platform::WindowStatus::Ok);
    // Each row is two pixels and one of padding, so the pitch is 3 * 4 = 12 bytes; the stored
    // frame drops the padding.
    const std::uint32_t pixels[] = {1, 2, 0xDEAD, 3, 4, 0xDEAD};
    EXPECT_TRUE(w.present({pixels, 2, 2, 12}));
    EXPECT_EQ(w.lastFrame(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST(WindowTest, FailedCreateLeavesNoWindow) {
    FakeWindow w;
    // Has to come before create(), whose result it sets.
    w.failCreate(platform::WindowStatus::CreateFailed);
    EXPECT_EQ(w.create({u"t", 800, 600, false}, 0, 0), platform::WindowStatus::CreateFailed);
    EXPECT_FALSE(w.exists());
    EXPECT_EQ(w.handle(), nullptr);
    const std::uint32_t px = 0;
    // The frame itself is well formed, so the refusal comes from the absent window.
    EXPECT_FALSE(w.present({&px, 1, 1, 4}));
}

TEST(WindowTest, TerminationSignalsBecomeMessages) {
    platform::installTerminationSignals();
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 8, 8, false}, 0, 0), platform::WindowStatus::Ok);
    Query q;
    w.setCloseQuery(&q);
    WindowMessage m{};
    // The first SIGINT is a close request, which the close query answers;
    // a later one ends without asking, even if no box could ask.
    std::raise(SIGINT);
    EXPECT_FALSE(platform::terminationRequested()); // asking is not ending
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::CloseRequest);
    w.dispatch(m);
    EXPECT_EQ(q.asked, 1);
    EXPECT_TRUE(w.exists());
    EXPECT_FALSE(w.peek(m));
    std::raise(SIGINT);
    // Known at once, to whatever thread asks, before the window takes it.
    EXPECT_TRUE(platform::terminationRequested());
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::Terminate);
    w.dispatch(m);
    EXPECT_FALSE(w.exists());
    // Still 1 from the first SIGINT: Terminate destroys the window without a question.
    EXPECT_EQ(q.asked, 1);
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::Quit);
    // SIGTERM and SIGHUP destroy the window without asking, then quit.
    for (const int signal : {SIGTERM, SIGHUP}) {
        // The second SIGINT, or the previous round, destroyed the window, so each round makes a
        // new one.
        ASSERT_EQ(w.create({u"t", 8, 8, false}, 0, 0), platform::WindowStatus::Ok);
        q.asked = 0;
        std::raise(signal);
        ASSERT_TRUE(w.peek(m));
        EXPECT_EQ(m, WindowMessage::Terminate);
        w.dispatch(m);
        EXPECT_FALSE(w.exists());
        EXPECT_EQ(q.asked, 0);
        ASSERT_TRUE(w.peek(m));
        EXPECT_EQ(m, WindowMessage::Quit);
        EXPECT_FALSE(w.peek(m));
        // Taken once as a message, the end of the run stays known.
        EXPECT_TRUE(platform::terminationRequested());
    }
    // Without a window a terminate still quits.
    std::raise(SIGTERM);
    ASSERT_TRUE(w.peek(m));
    w.dispatch(m);
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::Quit);
    // Restoring also clears the termination flag, which would otherwise carry over to tests run
    // later in this process.
    platform::restoreTerminationSignals();
    EXPECT_FALSE(platform::terminationRequested());
}

TEST(WindowTest, TwoSigintsBeforeEitherIsTakenEndWithoutAsking) {
    // The main thread may be held (by a box of its own) while both come.
    platform::installTerminationSignals();
    FakeWindow w;
    ASSERT_EQ(w.create({u"t", 8, 8, false}, 0, 0), platform::WindowStatus::Ok);
    Query q;
    w.setCloseQuery(&q);
    std::raise(SIGINT);
    std::raise(SIGINT);
    EXPECT_TRUE(platform::terminationRequested());
    WindowMessage m{};
    ASSERT_TRUE(w.peek(m));
    // Both signals come out as one Terminate, with no CloseRequest ahead of it.
    EXPECT_EQ(m, WindowMessage::Terminate);
    w.dispatch(m);
    EXPECT_EQ(q.asked, 0);
    ASSERT_TRUE(w.peek(m));
    EXPECT_EQ(m, WindowMessage::Quit);
    EXPECT_FALSE(w.peek(m));
    platform::restoreTerminationSignals();
}

TEST(LetterboxTest, FitsKeepingAspect) {
    // The picture is 800x600 throughout. In 1920x1080 the height is the limit: 1080 * 800 / 600 =
    // 1440 wide, and (1920 - 1440) / 2 = 240 centres it. In 1280x1024 the width is the limit: 1280
    // * 600 / 800 = 960 high, from row (1024 - 960) / 2 = 32. A target without width gives an
    // empty rectangle at the origin.
    struct Case {
        int tw, th;
        platform::FitRect want;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},     {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}}, {1600, 1200, {0, 0, 1600, 1200}},
        {0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto f = platform::letterbox(800, 600, c.tw, c.th);
        EXPECT_EQ(f.x, c.want.x) << c.tw << "x" << c.th;
        EXPECT_EQ(f.y, c.want.y) << c.tw << "x" << c.th;
        EXPECT_EQ(f.width, c.want.width) << c.tw << "x" << c.th;
        EXPECT_EQ(f.height, c.want.height) << c.tw << "x" << c.th;
    }
}

} // namespace
