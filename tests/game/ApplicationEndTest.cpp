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

    void addScene(testsupport::HeadlessGame& g) {
        auto& list = g.app().getSceneList();
        list.add(1, new testscene::RecordingScene(&list, "a", log));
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
        removeBoth();
        {
            testsupport::HeadlessGame g;
            addScene(g);
            ASSERT_TRUE(g.startUp());
            EXPECT_EQ(g.run(3), 3);
            std::raise(signal);
            g.step(); // the window goes without a question
            EXPECT_FALSE(g.window().exists()) << signal;
            EXPECT_FALSE(g.step()) << signal; // and its quit ends the loop
            g.app().tearDown();
            EXPECT_EQ(testsupport::boxes().count(), 0u) << signal;
        }
        expectBothSaved();
    }
}

TEST_F(ApplicationEndTest, SigintAsksOnceAndASecondOneEndsInOrder) {
    {
        testsupport::HeadlessGame g;
        addScene(g);
        ASSERT_TRUE(g.startUp());
        testsupport::boxes().hold();
        std::raise(SIGINT);
        ASSERT_TRUE(g.step());
        waitForBoxes(1);
        EXPECT_TRUE(g.window().exists());
        ASSERT_EQ(testsupport::boxes().count(), 1u);
        EXPECT_EQ(testsupport::boxes().records()[0].caption, u"終了確認");
        EXPECT_EQ(g.run(3), 3); // the game goes on drawing behind the box
        std::raise(SIGINT);
        g.step();
        EXPECT_FALSE(g.window().exists());
        EXPECT_FALSE(g.step());
        g.app().tearDown();
        EXPECT_EQ(testsupport::boxes().count(), 1u);
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, OnlyTheFirstSigintAsks) {
    {
        testsupport::HeadlessGame g;
        addScene(g);
        ASSERT_TRUE(g.startUp());
        testsupport::boxes().scriptAnswer(platform::kBoxNo);
        std::raise(SIGINT);
        ASSERT_TRUE(g.step());
        while (llib::dialog::CloseDialogManager::getInstance().isShowing()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(g.run(3), 3); // the player said no: the game goes on
        std::raise(SIGINT);     // asked once already: this one ends the run
        g.step();
        EXPECT_FALSE(g.window().exists());
        EXPECT_FALSE(g.step());
        g.app().tearDown();
        EXPECT_EQ(testsupport::boxes().count(), 1u);
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, AConfirmationThatCannotBeShownLetsTheWindowClose) {
    {
        testsupport::HeadlessGame g;
        addScene(g);
        ASSERT_TRUE(g.startUp());
        testsupport::boxes().scriptAnswer(platform::kBoxFailed); // no display for boxes
        g.window().requestClose();
        ASSERT_TRUE(g.step());
        while (llib::dialog::CloseDialogManager::getInstance().isShowing()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        g.step(); // the close is granted: the window goes
        EXPECT_FALSE(g.window().exists());
        EXPECT_FALSE(g.step());
        g.app().tearDown();
    }
    expectBothSaved();
}

TEST_F(ApplicationEndTest, SigtermWhileTheConfirmationShowsEndsAndTakesTheBoxDown) {
    {
        testsupport::HeadlessGame g;
        addScene(g);
        ASSERT_TRUE(g.startUp());
        testsupport::boxes().hold();
        g.window().requestClose();
        ASSERT_TRUE(g.step());
        waitForBoxes(1);
        std::raise(SIGTERM);
        g.step();
        EXPECT_FALSE(g.window().exists());
        EXPECT_FALSE(g.step());
        g.app().tearDown();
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
