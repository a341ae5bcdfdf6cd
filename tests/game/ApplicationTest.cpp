/*
 * Runs the whole application one pass at a time over a headless window, a fake clock and recorded
 * message boxes, with scenes that only log what is called on them. Each test adds its scenes
 * before startUp(), steps the loop, then checks the shared log, the window and the boxes. The
 * close confirmation is answered outside the stepping thread, so tests poll for it to appear or
 * finish before they step again.
 */
#include "framework/dialog/CloseDialogManager.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using testscene::RecordingScene;
using Log = std::vector<std::string>;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::boxes().clear(); }
    void TearDown() override { testsupport::boxes().clear(); }

    RecordingScene* add(testsupport::HeadlessGame& g, int id, const std::string& name) {
        auto* s = new RecordingScene(&g.app().getSceneList(), name, log);
        g.app().getSceneList().add(id, s);
        return s;
    }
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    static void waitForBoxes(std::size_t n) {
        // Gives up after 5000 sleeps of at least 1 ms, so a box that never comes fails the
        // caller's count check instead of hanging the test.
        for (int i = 0; i < 5000 && testsupport::boxes().count() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The run reads and writes its settings and progress files here.
    testsupport::TempDir dir;
    Log log;
};

TEST_F(ApplicationTest, StartsShownCentredAndPacesSixtyFramesASecond) {
    testsupport::HeadlessGame g;
    add(g, 1, "a");
    ASSERT_TRUE(g.startUp());
    EXPECT_TRUE(g.window().visible());
    EXPECT_EQ(g.window().x(), (1280 - 806) >> 1);
    EXPECT_EQ(g.window().config().title, u"翠陵－常世の千灯－");
    const std::uint32_t start = g.clock().now();
    // 61 frames have 60 gaps between them, hence one frame more than the rate for exactly 1000 ms.
    EXPECT_EQ(g.run(61), 61);
    // 60 frames fill one second of fake time; frames reach the window.
    EXPECT_EQ(g.clock().now() - start, 1000u);
    EXPECT_EQ(count("a:update"), 61);
    EXPECT_EQ(count("a:draw"), 61);
    EXPECT_EQ(g.window().presentCount(), 61);
    EXPECT_EQ(g.pixel(10, 10), 0xFF000000u); // the opaque black clear colour
}

TEST_F(ApplicationTest, CloseAsksFirstAndEndsOnYes) {
    testsupport::HeadlessGame g;
    add(g, 1, "a");
    ASSERT_TRUE(g.startUp());
    g.run(2);
    // Holding has to come before the request, or the box could be answered before the checks made
    // while it shows.
    testsupport::boxes().hold();
    g.window().requestClose();
    ASSERT_TRUE(g.step());
    EXPECT_TRUE(g.window().exists());
    waitForBoxes(1);
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"終了確認");
    // While the box shows the scene is drawn but not updated.
    log.clear();
    EXPECT_EQ(g.run(3), 3);
    EXPECT_EQ(count("a:update"), 0);
    EXPECT_EQ(count("a:draw"), 3);
    // The answer is set while the box is still held, so that letting it go yields Yes.
    testsupport::boxes().scriptAnswer(platform::kBoxYes);
    testsupport::boxes().release();
    while (llib::dialog::CloseDialogManager::getInstance().isShowing()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(g.step());
    EXPECT_FALSE(g.window().exists());
}

TEST_F(ApplicationTest, NoKeepsPlayingAndASecondCloseWhileAskingCloses) {
    testsupport::HeadlessGame g;
    add(g, 1, "a");
    ASSERT_TRUE(g.startUp());
    testsupport::boxes().scriptAnswer(platform::kBoxNo);
    g.window().requestClose();
    ASSERT_TRUE(g.step());
    while (llib::dialog::CloseDialogManager::getInstance().isShowing()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(g.run(5), 5);
    EXPECT_TRUE(g.window().exists());

    // Held this time, so the second request arrives while the question is still open.
    testsupport::boxes().hold();
    g.window().requestClose();
    ASSERT_TRUE(g.step());
    g.window().requestClose();
    g.step(); // granted at once: the window goes, and its quit ends the loop
    EXPECT_FALSE(g.window().exists());
    EXPECT_FALSE(g.step());
    testsupport::boxes().release();
}

TEST_F(ApplicationTest, ExitCodes) {
    testsupport::HeadlessGame g;
    auto* a = add(g, 1, "a");
    auto* b = add(g, 2, "b");
    ASSERT_TRUE(g.startUp());
    // Code 2 leads from a (id 1) to b (id 2) without a requestScene() call here.
    a->nextExitCode = 2;
    ASSERT_TRUE(g.step());
    EXPECT_EQ(g.app().getCurrentScene(), b);
    // Drawn once more in the frame that asked to switch.
    EXPECT_EQ(count("a:draw"), 1);
    // Code 7 is not one the loop handles: each of the two passes shows a box, and the run goes on.
    b->nextExitCode = 7;
    ASSERT_TRUE(g.step());
    ASSERT_TRUE(g.step());
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, u"通っちゃいけないところを通ってるよ！");
    EXPECT_EQ(records[0].owner, g.window().handle()); // the shown window owns it
    b->exitCode = 0;
    b->requestScene(1);
    ASSERT_TRUE(g.step());
    EXPECT_EQ(g.app().getCurrentScene(), a);
    // The switch uses up the request, so b would not ask for scene 1 again when it is next
    // current.
    EXPECT_EQ(b->nextSceneId, 0);
    // Exit code 1 ends without asking.
    a->nextExitCode = 1;
    EXPECT_FALSE(g.step());
    EXPECT_FALSE(g.window().exists());
    // Still the two boxes from code 7, so no confirmation was shown.
    EXPECT_EQ(testsupport::boxes().count(), 2u);
}

TEST_F(ApplicationTest, UnknownSceneIdEndsThroughAnException) {
    testsupport::HeadlessGame g;
    auto* a = add(g, 1, "a");
    ASSERT_TRUE(g.startUp());
    // Only id 1 is in the list. The request itself is accepted, and the exception comes out of the
    // pass that looks the scene up.
    a->requestScene(5);
    EXPECT_THROW(g.step(), llib::excp::ArrayIndexOutOfBoundsException);
}

} // namespace
