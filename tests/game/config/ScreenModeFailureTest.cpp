// A screen-mode switch whose device reset fails, on a fault-injecting
// device: the frame falls back to window mode and the setting follows it.
#include "foundation/excp/Exception.h"
#include "framework/component/SelectGroup.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"
#include "framework/window/DXFrame.h"
#include "game/config/EasyConfigScene.h"
#include "game/data/Setting.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "platform/window/FakeWindow.h"
#include "tests/game/menu/MenuSceneFixture.h"
#include "tests/support/Headless.h"

namespace menutest {
namespace {

using llib::dxt::event::BUTTON_NONE;
using llib::dxt::event::BUTTON_PUSH;

// One mask for every read; each button reads as newly pressed while down.
class HeldInput final : public llib::dxt::event::InputInterface {
public:
    void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    std::int32_t poll() override { return mask; }
    std::int32_t getState(std::int32_t m) override {
        return (mask & m) ? BUTTON_PUSH : BUTTON_NONE;
    }
    void update() override {}
    std::int32_t mask = 0;
};

// The configuration scene over a frame on a fault-injecting device, made
// through the scene list, with its screen entry turned to full screen: the
// next decide switches the mode.
class ScreenSwitch {
public:
    ScreenSwitch() {
        auto window = std::make_unique<platform::FakeWindow>();
        window->setScreenSize({1024, 768});
        frame = std::make_unique<llib::dxt::DXFrame>(std::move(window), &devices, false);
        frame->clientWidth = 800, frame->clientHeight = 600, frame->width = 806,
        frame->height = 632;
        frame->setVisible();
        list.frame = frame.get();
        list.windowHandle = frame->getWindowHandleLocation();
        list.device = frame->getRenderer().getDevice();
        scene = new suiryo::config::EasyConfigScene(&list, &setting);
        list.add(3, scene);
    }
    // Call through ASSERT_NO_FATAL_FAILURE.
    void turnToFullScreen() {
        ASSERT_EQ(list.first(), scene);
        frame->getRenderer().render(scene);
        for (std::int32_t mask : {0, 0, 0, 8, 0}) { // through the fade, then right
            for (int i = 0; i < (mask ? 1 : 13); ++i) {
                input.mask = mask;
                scene->update(&input);
            }
        }
        ASSERT_EQ(scene->mode, 0x100);
        ASSERT_EQ(scene->screenChoice->index, 1);
    }
    void decide() {
        input.mask = 16;
        scene->update(&input);
    }
    platform::gfx::FaultInjectingDevice& device() {
        return static_cast<platform::gfx::FaultInjectingDevice&>(*frame->getRenderer().getDevice());
    }

    platform::gfx::FaultInjectingDeviceFactory devices;
    std::unique_ptr<llib::dxt::DXFrame> frame;
    suiryo::Setting setting;
    llib::dxt::SceneList list;
    suiryo::config::EasyConfigScene* scene = nullptr;
    HeldInput input;
};

TEST_F(MenuSceneTest, AFailedSwitchToFullScreenIsNotKeptInTheSetting) {
    ScreenSwitch s;
    ASSERT_NO_FATAL_FAILURE(s.turnToFullScreen());
    s.device().failNext(platform::gfx::DeviceOp::Reset);
    testsupport::boxes().clear();
    s.decide();
    EXPECT_EQ(testsupport::boxes().count(), 2u); // the reset's box and the fall-back's
    EXPECT_FALSE(s.frame->fullScreenMode);
    EXPECT_FALSE(s.setting.fullScreen);
    EXPECT_EQ(s.scene->screenChoice->index, 0);
}

// The switch makes the scene again: memory running out there is a failed
// load as in the scene list's switch, the scene's box and then the
// exception that ends the run through the fatal box.
TEST_F(MenuSceneTest, MemoryRunningOutWhileTheSwitchMakesTheSceneAgainIsAFailedLoad) {
    ScreenSwitch s;
    ASSERT_NO_FATAL_FAILURE(s.turnToFullScreen());
    s.device().exhaustNext(platform::gfx::DeviceOp::CreateTexture);
    testsupport::boxes().clear();
    try {
        s.decide();
        ADD_FAILURE() << "the failed load was not reported";
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"Scene作成中に問題が起こりました。");
    }
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, u"EasyConfigScene::create()");
    EXPECT_EQ(records[0].text, u"メモリが足りないため、シーンを読み込めませんでした。");
    EXPECT_EQ(s.scene->menu, nullptr); // what the creation had made is gone
}

} // namespace
} // namespace menutest
