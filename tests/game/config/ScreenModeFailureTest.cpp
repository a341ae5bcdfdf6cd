// A screen-mode switch whose device reset fails, on a fault-injecting
// device: the frame falls back to window mode and the setting follows it.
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

TEST_F(MenuSceneTest, AFailedSwitchToFullScreenIsNotKeptInTheSetting) {
    platform::gfx::FaultInjectingDeviceFactory devices;
    auto window = std::make_unique<platform::FakeWindow>();
    window->setScreenSize({1024, 768});
    llib::dxt::DXFrame frame(std::move(window), &devices, false);
    frame.clientWidth = 800, frame.clientHeight = 600, frame.width = 806, frame.height = 632;
    frame.setVisible();
    suiryo::Setting setting;
    llib::dxt::SceneList list;
    list.frame = &frame;
    list.windowHandle = frame.getWindowHandleLocation();
    list.device = frame.getRenderer().getDevice();
    auto* scene = new suiryo::config::EasyConfigScene(&list, &setting);
    list.add(3, scene);
    ASSERT_EQ(list.first(), scene);
    frame.getRenderer().render(scene);
    HeldInput input;
    for (std::int32_t mask : {0, 0, 0, 8, 0}) { // through the fade, then right
        for (int i = 0; i < (mask ? 1 : 13); ++i) {
            input.mask = mask;
            scene->update(&input);
        }
    }
    ASSERT_EQ(scene->mode, 0x100);
    ASSERT_EQ(scene->screenChoice->index, 1);
    auto& device =
        static_cast<platform::gfx::FaultInjectingDevice&>(*frame.getRenderer().getDevice());
    device.failNext(platform::gfx::DeviceOp::Reset);
    testsupport::boxes().clear();
    input.mask = 16;
    scene->update(&input);
    EXPECT_EQ(testsupport::boxes().count(), 2u); // the reset's box and the fall-back's
    EXPECT_FALSE(frame.fullScreenMode);
    EXPECT_FALSE(setting.fullScreen);
    EXPECT_EQ(scene->screenChoice->index, 0);
}

} // namespace
} // namespace menutest
