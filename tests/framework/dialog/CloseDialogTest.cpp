#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "tests/support/Headless.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using llib::dialog::CloseDialogManager;
using llib::dialog::MessageCloseDialog;

class CloseDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::boxes().clear(); }
    void TearDown() override {
        testsupport::boxes().release();
        if (CloseDialogManager::exists()) {
            CloseDialogManager::getInstance().deleteInstance();
        }
        if (MessageCloseDialog::exists()) {
            MessageCloseDialog::getInstance().deleteInstance();
        }
        testsupport::boxes().clear();
    }

    // The box thread's answer arrives asynchronously.
    static bool settles(CloseDialogManager& m) {
        for (int i = 0; i < 5000 && m.isShowing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !m.isShowing();
    }
    static void waitForBox(std::size_t n) {
        for (int i = 0; i < 5000 && testsupport::boxes().count() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(CloseDialogTest, FirstRequestAsksOnItsOwnThreadAndIsRefused) {
    testsupport::boxes().hold();
    auto& m = CloseDialogManager::getInstance();
    EXPECT_FALSE(m.isShowing());
    EXPECT_FALSE(m.canClose());
    EXPECT_TRUE(m.isShowing());
    waitForBox(1);
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, u"終了確認");
    EXPECT_EQ(records[0].text, u"「翠陵－常世の千灯－」を終了しますか？");
    EXPECT_EQ(records[0].kind, platform::BoxKind::Question);
    EXPECT_NE(records[0].thread, std::this_thread::get_id());
    // A second request while the box shows is granted at once.
    EXPECT_TRUE(m.canClose());
    EXPECT_EQ(testsupport::boxes().count(), 1u);
    testsupport::boxes().release();
    ASSERT_TRUE(settles(m));
    EXPECT_FALSE(m.isAccepted());
}

TEST_F(CloseDialogTest, NoLetsTheGameGoOnAndTheNextRequestAsksAgain) {
    testsupport::boxes().scriptAnswer(platform::kBoxNo);
    auto& m = CloseDialogManager::getInstance();
    EXPECT_FALSE(m.canClose());
    ASSERT_TRUE(settles(m));
    EXPECT_FALSE(m.isAccepted());
    testsupport::boxes().scriptAnswer(platform::kBoxYes);
    EXPECT_FALSE(m.canClose());
    ASSERT_TRUE(settles(m));
    EXPECT_TRUE(m.isAccepted());
    EXPECT_EQ(testsupport::boxes().count(), 2u);
    // After a yes every request is granted without a box.
    EXPECT_TRUE(m.canClose());
    EXPECT_EQ(testsupport::boxes().count(), 2u);
}

TEST_F(CloseDialogTest, ABoxThatAnswersAtOnceKeepsItsAnswer) {
    // A box that fails (no display) or a scripted yes returns before the
    // opener could store its flags; the answer must still win.
    for (int round = 0; round < 50; ++round) {
        testsupport::boxes().scriptAnswer(platform::kBoxYes);
        auto& m = CloseDialogManager::getInstance();
        EXPECT_FALSE(m.canClose());
        ASSERT_TRUE(settles(m)) << round;
        EXPECT_TRUE(m.isAccepted()) << round;
        m.deleteInstance();
        MessageCloseDialog::getInstance().deleteInstance();
    }
}

TEST_F(CloseDialogTest, DeletingTheDialogTakesItsBoxDownAndWaitsForItsThread) {
    // The program ends while the box waits for an answer: no box may
    // survive it, so the box is taken down rather than waited for.
    testsupport::boxes().hold();
    auto& m = CloseDialogManager::getInstance();
    EXPECT_FALSE(m.canClose());
    waitForBox(1);
    m.deleteInstance();
    // Returns once the thread has ended: it never writes into a deleted
    // dialog (ASan would see it). Nothing released the box.
    MessageCloseDialog::getInstance().deleteInstance();
    EXPECT_FALSE(MessageCloseDialog::exists());
    EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
}

TEST_F(CloseDialogTest, DismissBeforeTheBoxIsUpStillEndsTheThread) {
    // The thread may not have reached its box yet when the program ends.
    for (int round = 0; round < 20; ++round) {
        testsupport::boxes().hold();
        auto& m = CloseDialogManager::getInstance();
        EXPECT_FALSE(m.canClose());
        MessageCloseDialog::getInstance().dismiss();
        EXPECT_FALSE(m.isShowing()) << round;
        EXPECT_FALSE(m.isAccepted()) << round;
        m.deleteInstance();
        MessageCloseDialog::getInstance().deleteInstance();
    }
    EXPECT_EQ(testsupport::boxes().dismissedCount(), 20u);
}

} // namespace
