/*
 * Checks how SceneList moves between scenes by comparing the calls that recording scenes write to
 * one shared log. Tests add scenes under ids, switch by order or by id, and read what was logged
 * since the last take. The list deletes its scenes, so the raw pointers kept by the tests are
 * valid only while the list lives.
 */
#include "framework/scene/SceneList.h"

#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using llib::dxt::SceneList;
using testscene::RecordingScene;
using Log = std::vector<std::string>;

class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::boxes().clear(); }

    RecordingScene* add(SceneList& list, int id, const std::string& name) {
        auto* s = new RecordingScene(&list, name, log);
        list.add(id, s);
        return s;
    }
    // Swapping empties the log as it is read, so the next take shows only newer calls.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    // Lives in the fixture so that it outlasts the lists local to each test, whose scenes still
    // log while being destroyed.
    Log log;
};

TEST_F(SceneListTest, SwitchReleasesOldThenReleasesInitsConfiguresCreatesNew) {
    SceneList list;
    add(list, 1, "a");
    add(list, 2, "b");
    int dummyInput;
    // Any non-null address will do: it makes the list call registerButtons, and the recording
    // scene ignores the pointer.
    list.input = reinterpret_cast<llib::dxt::event::InputInterface*>(&dummyInput);
    list.first();
    // The scene being entered is released before init, even when no scene was current.
    EXPECT_EQ(take(), (Log{"a:release", "a:init", "a:buttons", "a:create"}));
    list.getCurrent()->exitCode = 9;
    list.next();
    EXPECT_EQ(take(), (Log{"a:release", "b:release", "b:init", "b:buttons", "b:create"}));
    EXPECT_EQ(list.getCurrent()->exitCode, 0);
}

TEST_F(SceneListTest, NextWrapsAndPreviousStopsAtTheFirst) {
    SceneList list;
    auto* a = add(list, 1, "a");
    auto* b = add(list, 2, "b");
    EXPECT_EQ(list.first(), a);
    EXPECT_EQ(list.next(), b);
    EXPECT_EQ(list.next(), a);
    // Drops the calls of the three switches above.
    take();
    // Previous on the first scene recreates it: release twice, then init
    // and create (no input: no registerButtons).
    EXPECT_EQ(list.previous(), a);
    EXPECT_EQ(take(), (Log{"a:release", "a:release", "a:init", "a:create"}));
}

TEST_F(SceneListTest, DuplicateIdKeepsFirstIndexButBothScenesStay) {
    SceneList list;
    auto* a = add(list, 1, "a");
    auto* b = add(list, 1, "b");
    EXPECT_EQ(list.setSceneById(1), a);
    // The second scene cannot be found by id but still has its place in the order.
    EXPECT_EQ(list.next(), b);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(SceneListTest, UnknownIdRaisesIndexMinusOne) {
    SceneList list;
    add(list, 1, "a");
    list.first();
    try {
        list.setSceneById(5);
        FAIL();
    } catch (const llib::excp::ArrayIndexOutOfBoundsException& e) {
        EXPECT_EQ(e.getMessage(), llib::excp::ArrayIndexOutOfBoundsException(-1).getMessage());
    }
    // The failed lookup also leaves the list at index -1 instead of on the scene it had.
    EXPECT_EQ(list.getIndex(), -1);
}

TEST_F(SceneListTest, CreateFailuresBecomeExceptionsWithTheirText) {
    {
        SceneList list;
        add(list, 1, "a")->createResult = false;
        try {
            list.first();
            FAIL();
        } catch (const llib::excp::Exception& e) {
            EXPECT_EQ(e.getMessage(), u"Scene作成中に問題が起こりました。");
        }
    }
    {
        SceneList list;
        add(list, 1, "a")->throwOnCreate = true;
        try {
            list.first();
            FAIL();
        } catch (const llib::excp::IOException&) {
            // This handler stands first because the one for Exception would otherwise catch an
            // IOException as well and hide the difference.
            FAIL() << "the switch raises a plain Exception";
        } catch (const llib::excp::Exception& e) {
            EXPECT_EQ(e.getMessage(), u"壊れた");
        }
    }
    SceneList empty;
    // With no scenes, first throws instead of returning null.
    EXPECT_THROW(empty.first(), llib::excp::Exception);
}

TEST_F(SceneListTest, DestructorDeletesInRegistrationOrderWithoutRelease) {
    {
        SceneList list;
        // The larger id is added first, so the expected order can only come from registration.
        add(list, 2, "a");
        add(list, 1, "b");
        list.first();
        take();
    }
    EXPECT_EQ(take(), (Log{"a:destroy", "b:destroy"}));
}

TEST_F(SceneListTest, SetSizeReadsTheBackBufferOrKeepsZero) {
    SceneList list;
    auto* a = add(list, 1, "a");
    platform::gfx::FaultInjectingDevice device;
    list.device = &device;
    EXPECT_EQ(a->getScreenWidth(), 0);
    // Fails a single call. RecordingScene reads the size in create, so the first switch leaves 0
    // by 0 and raises a box, while the second reads 800 by 600.
    device.failNext(platform::gfx::DeviceOp::GetBackBuffer);
    list.first();
    EXPECT_EQ(a->getScreenWidth(), 0);
    EXPECT_EQ(a->getScreenHeight(), 0);
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"エラー");
    EXPECT_EQ(testsupport::boxes().records()[0].text, u"バックバッファの取得失敗(Scene::SetSize)");
    list.first();
    EXPECT_EQ(a->getScreenWidth(), 800);
    EXPECT_EQ(a->getScreenHeight(), 600);
}

TEST_F(SceneListTest, SceneRequestsAndRestarts) {
    SceneList list;
    auto* a = add(list, 1, "a");
    a->requestScene(8);
    // A request is stored as exit code 4 plus the wanted id. Taking the id resets it to 0, so it
    // is delivered once.
    EXPECT_EQ(a->exitCode, 4);
    EXPECT_EQ(a->takeNextSceneId(), 8);
    EXPECT_EQ(a->nextSceneId, 0);
    take();
    a->restartClean();
    EXPECT_EQ(a->exitCode, 0);
    // A clean restart releases and initialises the scene but does not call create.
    EXPECT_EQ(take(), (Log{"a:release", "a:init"}));
}

} // namespace
