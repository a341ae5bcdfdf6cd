/*
 * Drives DXFrame through window creation, device set-up, rendering, screen mode switches and
 * closing, with a fake window and a device factory whose operations can be made to fail. makeFrame
 * gives the window to the frame and keeps a raw pointer to it, so a test can inspect the window
 * only while that frame lives. setVisible has to come before device(), which dereferences the
 * renderer's device. Failures are checked through the recorded message boxes, the device's call
 * log and the scene's log.
 */
#include "foundation/util/LMessageBox.h"
#include "framework/scene/SceneList.h"
#include "framework/window/DXFrame.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "platform/window/FakeWindow.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using llib::dxt::DXFrame;
using platform::gfx::DeviceKind;
using platform::gfx::DeviceOp;

class FrameTest : public ::testing::Test {
protected:
    // The box records live outside the fixture, so they are emptied on both sides of a test;
    // otherwise texts() would also report boxes from an earlier one.
    void SetUp() override { testsupport::boxes().clear(); }
    void TearDown() override { testsupport::boxes().clear(); }

    // The outer size (806 x 632) differs from the client size (800 x 600) so that a mix-up of the
    // two shows in the expected numbers. A second call redirects `window` to the newer frame's
    // window.
    std::unique_ptr<DXFrame> makeFrame(bool fullScreen = false) {
        auto w = std::make_unique<platform::FakeWindow>();
        // Taken before the move below, which leaves `w` empty.
        window = w.get();
        window->setScreenSize({1024, 768});
        auto f = std::make_unique<DXFrame>(std::move(w), &devices, fullScreen);
        f->clientWidth = 800;
        f->clientHeight = 600;
        f->width = 806;
        f->height = 632;
        return f;
    }
    // The cast holds because makeFrame passes `devices` as the factory. The device must exist:
    // after a refused creation getDevice() is null and this would dereference it.
    platform::gfx::FaultInjectingDevice& device(DXFrame& f) {
        return static_cast<platform::gfx::FaultInjectingDevice&>(*f.getRenderer().getDevice());
    }
    // Flattens each box to "caption|text" in recorded order, so one vector comparison checks the
    // wording, the number and the order of the boxes.
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> out;
        for (const auto& r : testsupport::boxes().records()) {
            out.push_back(r.caption + u"|" + r.text);
        }
        return out;
    }

    // Frames receive this factory's address. They are locals of the test bodies, so they are gone
    // before the fixture's members are destroyed.
    platform::gfx::FaultInjectingDeviceFactory devices;
    platform::FakeWindow* window = nullptr;
    std::vector<std::string> log;
};

TEST_F(FrameTest, WindowStartsOffScreenHiddenAndShowCentresIt) {
    auto f = makeFrame();
    f->setVisible();
    ASSERT_TRUE(window->exists());
    EXPECT_EQ(window->config().title, u"翠陵－常世の千灯－");
    EXPECT_EQ(window->config().clientWidth, 800);
    EXPECT_FALSE(window->visible());
    // One whole outer width to the left, which puts the window's right edge at 0, just outside the
    // screen.
    EXPECT_EQ(window->x(), -806);
    EXPECT_EQ(window->cursorCount(), 1);
    f->show(true);
    EXPECT_TRUE(window->visible());
    EXPECT_TRUE(f->isShown());
    // Centring uses the outer size: (1024 - 806) >> 1 = 109 here and (768 - 632) >> 1 = 68 below.
    EXPECT_EQ(window->x(), (1024 - 806) >> 1);
    EXPECT_EQ(window->y(), (768 - 632) >> 1);
}

TEST_F(FrameTest, ZeroSizeIsNotShown) {
    auto f = makeFrame();
    // Only the width is spoiled; the height stays 632, hence "(0, 632)" in the text. Exactly one
    // box is expected over both calls.
    f->width = 0;
    f->setVisible();
    f->show(true);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{
                           u"エラー|ウィンドウのサイズが適切でありません。(0, 632)"}));
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(f->isShown());
}

TEST_F(FrameTest, CreateFailuresShowTheirBoxes) {
    struct Case {
        platform::WindowStatus status;
        const char16_t* text;
    } cases[] = {{platform::WindowStatus::InitFailed,
                  u"BaseFrame.createWindow()|RegisterClass()に失敗しました。"},
                 {platform::WindowStatus::CreateFailed,
                  u"BaseFrame.createWindow()|CreateWindowに失敗しました。"}};
    for (const Case& c : cases) {
        // SetUp runs once per test, not once per case, so the first case's box has to be dropped
        // here.
        testsupport::boxes().clear();
        auto f = makeFrame();
        window->failCreate(c.status);
        f->createWindow();
        EXPECT_EQ(texts(), (std::vector<std::u16string>{c.text}));
        // The location itself can still be read after a failed creation; the handle stored in it
        // is null.
        EXPECT_EQ(*f->getWindowHandleLocation(), nullptr);
    }
}

TEST_F(FrameTest, DeviceCreationFallsBackThroughTheThreeKinds) {
    // With two kinds refused the third attempt succeeds, and no box appears for the refusals on
    // the way.
    devices.refuse(DeviceKind::HardwareVertexProcessing);
    devices.refuse(DeviceKind::SoftwareVertexProcessing);
    auto f = makeFrame();
    f->setVisible();
    EXPECT_NE(f->getRenderer().getDevice(), nullptr);
    EXPECT_EQ(devices.attempts().size(), 3u);
    EXPECT_TRUE(texts().empty());

    // Adds to the two refusals above, which still stand, so the second frame gets no device of any
    // kind.
    devices.refuse(DeviceKind::Reference);
    auto g = makeFrame();
    g->setVisible();
    EXPECT_EQ(g->getRenderer().getDevice(), nullptr);
    // The renderer reports first and the frame second, so one failure gives two boxes in this
    // order.
    EXPECT_EQ(texts(), (std::vector<std::u16string>{
                           u"Renderer.initialize()|Direct3Dデバイスを生成できませんでした…",
                           u"DXFrame.setVisible()|Rendererの初期化に失敗しました。"}));
    // Without a device a frame draws nothing and does not fail.
    testscene::RecordingScene s(nullptr, "s", log);
    g->getRenderer().render(&s);
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameTest, FrameOrderAndFailures) {
    auto f = makeFrame();
    f->setVisible();
    auto& d = device(*f);
    testscene::RecordingScene s(nullptr, "s", log);
    using Call = platform::gfx::DeviceCall;
    // `fail` is the operation that fails once, with Count standing for none. A failed Clear ends
    // the frame at once, a failed BeginScene skips the scene and EndScene but still presents, and
    // a failed Present is followed by a Reset.
    struct Case {
        DeviceOp fail;
        std::vector<DeviceOp> calls;
        bool drawn;
    } cases[] = {
        {DeviceOp::Count,
         {DeviceOp::Clear, DeviceOp::BeginScene, DeviceOp::EndScene, DeviceOp::Present},
         true},
        {DeviceOp::Clear, {DeviceOp::Clear}, false},
        {DeviceOp::BeginScene, {DeviceOp::Clear, DeviceOp::BeginScene, DeviceOp::Present}, false},
        {DeviceOp::Present,
         {DeviceOp::Clear, DeviceOp::BeginScene, DeviceOp::EndScene, DeviceOp::Present,
          DeviceOp::Reset},
         true},
    };
    // The cases share one device and one scene, so both logs are emptied before each frame.
    for (const Case& c : cases) {
        d.clearLog();
        log.clear();
        if (c.fail != DeviceOp::Count) {
            d.failNext(c.fail);
        }
        f->getRenderer().render(&s);
        std::vector<DeviceOp> ops;
        for (const Call& call : d.frameCalls()) {
            ops.push_back(call.op);
        }
        EXPECT_EQ(ops, c.calls) << static_cast<int>(c.fail);
        EXPECT_EQ(!log.empty(), c.drawn) << static_cast<int>(c.fail);
    }
    // The clear colour is the frame's (opaque white by default).
    d.clearLog();
    f->setClearColor(0, 0, 0, 255);
    f->getRenderer().render(&s);
    // The fourth argument, 255, lands in the top byte and the three zeros fill the rest.
    EXPECT_EQ(d.calls(DeviceOp::Clear).at(0).value, 0xFF000000u);
    // Frames reach the window.
    EXPECT_GT(window->presentCount(), 0);
    EXPECT_EQ(window->lastWidth(), 800);
}

TEST_F(FrameTest, ScreenModeSwitchResetsAroundTheScene) {
    auto f = makeFrame();
    f->setVisible();
    f->show(true);
    // Without a scene the switch stays in window mode and leaves the device alone.
    device(*f).clearLog();
    f->fullScreenMode = true;
    f->applyScreenMode();
    EXPECT_FALSE(f->fullScreenMode);
    EXPECT_TRUE(device(*f).calls(DeviceOp::Reset).empty());

    testscene::RecordingScene s(nullptr, "s", log);
    // Rendering once gives the renderer its scene; without one the switch is turned down, as
    // checked above.
    f->getRenderer().render(&s);
    log.clear();
    const int cursor = window->cursorCount();
    f->toggleFullScreen();
    EXPECT_EQ(window->cursorCount(), cursor - 2);
    EXPECT_TRUE(f->fullScreenMode);
    EXPECT_TRUE(window->fullScreen());
    // The scene lets go of its resources before it creates them again, and each step happens
    // exactly once per switch.
    EXPECT_EQ(log, (std::vector<std::string>{"s:release", "s:create"}));
    f->toggleFullScreen();
    EXPECT_FALSE(f->fullScreenMode);
    EXPECT_FALSE(window->fullScreen());
    // Full screen: -1 (switch) -1 (toggle); back: +1 (switch) -1 (toggle).
    EXPECT_EQ(window->cursorCount(), cursor - 2);
}

TEST_F(FrameTest, FailedResetFallsBackToWindowMode) {
    // Pairs a reset error code with the name expected at the end of the box text. The last code
    // has no name of its own and expects the fallback wording.
    const std::pair<std::uint32_t, const char16_t*> cases[] = {
        {0x8876017Cu, u"D3DERR_OUTOFVIDEOMEMORY"},
        {0x8876086Cu, u"D3DERR_INVALIDCALL"},
        {0x8007000Eu, u"E_OUTOFMEMORY"},
        {0x88760868u, u"未知のエラーｗ"}};
    for (auto [code, name] : cases) {
        testsupport::boxes().clear();
        auto f = makeFrame();
        f->setVisible();
        testscene::RecordingScene s(nullptr, "s", log);
        f->getRenderer().render(&s);
        device(*f).setResetFailure(code);
        // Arms the next Reset only, with the code set above, so the return to window mode is not
        // made to fail as well.
        device(*f).failNext(DeviceOp::Reset);
        f->fullScreenMode = true;
        f->applyScreenMode();
        EXPECT_FALSE(f->fullScreenMode);
        EXPECT_FALSE(window->fullScreen());
        EXPECT_EQ(
            texts(),
            (std::vector<std::u16string>{
                std::u16string(u"Renderer::reset|デバイスのリセットに失敗しました。：") + name,
                u"モード調整|Windowモードで再開します。"}));
    }
}

TEST_F(FrameTest, ResetWhoseCreateFailsRaisesAndLeavesAContext) {
    auto f = makeFrame();
    f->setVisible();
    testscene::RecordingScene s(nullptr, "s", log);
    f->getRenderer().render(&s);
    // Changed only after the first render, so the scene's initial creation succeeds and the one
    // belonging to the reset fails.
    s.createResult = false;
    f->fullScreenMode = true;
    // A scene that cannot be recreated raises an exception, unlike the failed device reset above,
    // which is reported in boxes and recovered from.
    EXPECT_THROW(f->applyScreenMode(), llib::excp::Exception);
    EXPECT_NE(f->getRenderer().getGraphics(), nullptr);
}

// A frame that counts how often it is asked to close and gives a fixed answer, a refusal by
// default.
struct Refuse final : llib::dxt::DXFrame {
    using DXFrame::DXFrame;
    bool canClose() override {
        ++asked;
        return answer;
    }
    int asked = 0;
    bool answer = false;
};

TEST_F(FrameTest, CloseProtocolThroughCanClose) {
    auto w = std::make_unique<platform::FakeWindow>();
    platform::FakeWindow* fake = w.get();
    {
        // Built by hand because makeFrame creates a plain DXFrame. The frame owns the window, so
        // `fake` must not be used beyond this block.
        Refuse f(std::move(w), &devices, false);
        f.clientWidth = 800;
        f.clientHeight = 600;
        f.width = 806;
        f.height = 632;
        f.setVisible();
        f.show(true);
        fake->requestClose();
        // A refused close does not end the message loop: the pump still returns true and the
        // window stays.
        EXPECT_TRUE(f.pumpMessage());
        EXPECT_EQ(f.asked, 1);
        EXPECT_TRUE(fake->exists());
        // dispose asks once and only once.
        f.dispose();
        // The count goes from 1 to 2 with the first dispose and stays there with this one,
        // although the answer was a refusal.
        f.dispose();
        EXPECT_EQ(f.asked, 2);
        EXPECT_TRUE(fake->exists());
        // Destroying the frame closes a refused window without asking.
    }
}

TEST_F(FrameTest, GrantedCloseEndsWithOneQuitAndClearsTheBoxOwner) {
    auto f = makeFrame();
    f->setVisible();
    f->show(true);
    EXPECT_NE(llib::util::LMessageBox::getOwner(), nullptr);
    window->requestClose();
    // The pump that carries out the close still returns true; only the following one returns
    // false. A caller's loop therefore runs once more after the window is gone.
    EXPECT_TRUE(f->pumpMessage());
    EXPECT_FALSE(window->exists());
    EXPECT_EQ(llib::util::LMessageBox::getOwner(), nullptr);
    EXPECT_EQ(*f->getWindowHandleLocation(), nullptr);
    EXPECT_FALSE(f->pumpMessage()); // the quit
}

} // namespace
