// How a run ends from outside the game: termination signals, a close while
// the quit confirmation shows, and a start-up that has no device to draw on.
#include "foundation/io/KeyValueFile.h"
#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "platform/window/TerminationSignals.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ApplicationEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        std::filesystem::create_directory("data");
        platform::installTerminationSignals();
    }
    void TearDown() override {
        platform::restoreTerminationSignals();
        testsupport::boxes().release();
        testsupport::boxes().clear();
    }

    // Starts the game over one recording scene (call through
    // ASSERT_NO_FATAL_FAILURE).
    void startGame(testsupport::HeadlessGame& g) {
        auto& list = g.app().getSceneList();
        list.add(1, new testscene::RecordingScene(&list, "a", log));
        ASSERT_TRUE(g.startUp());
    }
    // The pass that ends the run: the window goes in it, the next pass ends
    // the loop, and the application tears down.
    static void expectEndingPass(testsupport::HeadlessGame& g) {
        g.step();
        EXPECT_FALSE(g.window().exists());
        EXPECT_FALSE(g.step());
        g.app().tearDown();
    }
    static void waitForDialogToClose() {
        while (llib::dialog::CloseDialogManager::getInstance().isShowing()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static void waitForBoxes(std::size_t n) {
        for (int i = 0; i < 5000 && testsupport::boxes().count() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Both files of the exit save, written in full (13 and 8 records).
    static void expectBothSaved() {
        EXPECT_EQ(llib::io::KeyValueFile(u"setting.env").getEntries().size(), 13u);
        EXPECT_EQ(llib::io::KeyValueFile(u"data/player_data.dat").getEntries().size(), 8u);
    }
    static void removeBoth() {
        std::filesystem::remove("setting.env");
        std::filesystem::remove("data/player_data.dat");
    }

    testsupport::TempDir dir;
    std::vector<std::string> log;
};

TEST_F(ApplicationEndTest, SigtermAndSighupEndTheRunInOrderWithoutAsking) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        removeBoth();
        {
            testsupport::HeadlessGame g;
            ASSERT_NO_FATAL_FAILURE(startGame(g));
            EXPECT_EQ(g.run(3), 3);
            std::raise(signal);
            expectEndingPass(g); // the window goes without a question
            EXPECT_EQ(testsupport::boxes().count(), 0u);
        }
        expectBothSaved();
    }
}

TEST_F(ApplicationEndTest, SigintAsksOnceAndASecondOneEndsInOrder) {
    {
        testsupport::HeadlessGame g;
        ASSERT_NO_FATAL_FAILURE(startGame(g));
        testsupport::boxes().hold();
        std::raise(SIGINT);
        ASSERT_TRUE(g.step());
        waitForBoxes(1);
        EXPECT_TRUE(g.window().exists());
        ASSERT_EQ(testsupport::boxes().count(), 1u);
        EXPECT_EQ(testsupport::boxes().records()[0].caption, u"終了確認");
        EXPECT_EQ(g.run(3), 3); // the game goes on drawing behind the box
        std::raise(SIGINT);
        expectEndingPass(g);
        EXPECT_EQ(testsupport::boxes().count(), 1u);
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, OnlyTheFirstSigintAsks) {
    {
        testsupport::HeadlessGame g;
        ASSERT_NO_FATAL_FAILURE(startGame(g));
        testsupport::boxes().scriptAnswer(platform::kBoxNo);
        std::raise(SIGINT);
        ASSERT_TRUE(g.step());
        waitForDialogToClose();
        EXPECT_EQ(g.run(3), 3); // the player said no: the game goes on
        std::raise(SIGINT);     // asked once already: this one ends the run
        expectEndingPass(g);
        EXPECT_EQ(testsupport::boxes().count(), 1u);
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, AConfirmationThatCannotBeShownLetsTheWindowClose) {
    {
        testsupport::HeadlessGame g;
        ASSERT_NO_FATAL_FAILURE(startGame(g));
        testsupport::boxes().scriptAnswer(platform::kBoxFailed); // no display for boxes
        g.window().requestClose();
        // The failed box may answer while this very pass is still running,
        // in which case the window goes in this pass already.
        g.step();
        waitForDialogToClose();
        expectEndingPass(g); // the close is granted: the window goes
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, SigtermWhileTheConfirmationShowsEndsAndTakesTheBoxDown) {
    {
        testsupport::HeadlessGame g;
        ASSERT_NO_FATAL_FAILURE(startGame(g));
        testsupport::boxes().hold();
        g.window().requestClose();
        ASSERT_TRUE(g.step());
        waitForBoxes(1);
        std::raise(SIGTERM);
        expectEndingPass(g);
        expectBothSaved();
        // The program's end deletes the dialog, which takes its box down
        // instead of waiting for an answer that nobody will give.
        llib::dialog::CloseDialogManager::getInstance().deleteInstance();
        llib::dialog::MessageCloseDialog::getInstance().deleteInstance();
        EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
    }
}

TEST_F(ApplicationEndTest, EveryDeviceKindRefusedEndsInOrderAfterItsBoxes) {
    platform::gfx::FaultInjectingDeviceFactory refusing;
    using platform::gfx::DeviceKind;
    for (const DeviceKind kind : {DeviceKind::HardwareVertexProcessing,
                                  DeviceKind::SoftwareVertexProcessing, DeviceKind::Reference}) {
        refusing.refuse(kind);
    }
    {
        // The game's own scenes: none of them may be made without a device.
        testsupport::HeadlessGame g(&refusing);
        EXPECT_FALSE(g.startUp());
        EXPECT_EQ(refusing.attempts().size(), 3u);
        EXPECT_EQ(g.app().getCurrentScene(), nullptr);
        EXPECT_FALSE(g.window().exists());
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].caption, u"Renderer.initialize()");
        EXPECT_EQ(records[0].text, u"Direct3Dデバイスを生成できませんでした…");
        EXPECT_EQ(records[1].caption, u"DXFrame.setVisible()");
        EXPECT_EQ(records[1].text, u"Rendererの初期化に失敗しました。");
        for (const auto& r : records) {
            EXPECT_EQ(r.owner, nullptr); // nothing on the screen to own them
        }
        g.app().tearDown();
    }
    expectBothSaved();
}

} // namespace
