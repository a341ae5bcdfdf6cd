// Memory running out while a scene other than a stage is made: the scene's
// box, then the fatal path (unwinding, no save, the fatal box), as for a
// stage; never std::terminate.
#include "foundation/security/PasswordStore.h"
#include "game/Application.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"
#include "platform/window/FakeWindow.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class SceneMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        llib::security::PasswordStore::put("lsf", 0x1234A5);
    }
    void TearDown() override {
        llib::security::PasswordStore::put("lsf", 0);
        testsupport::releaseProgramSingletons();
        testsupport::boxes().clear();
    }

    testsupport::TempDir dir;
};

// The whole program over the headless platform, its logo picture there to
// read, on a device whose first image surface cannot be had: the logo, the
// first scene made, runs out of memory in its creation.
TEST_F(SceneMemoryTest, TheLogoRunningOutOfMemoryEndsThroughTheFatalBox) {
    std::filesystem::create_directory("data");
    dir.write(
        "image/logo.lsf",
        testsupport::container(testsupport::pngOf(800, 600, [](int, int) { return 0xFF336699u; }),
                               0xA5, 800, 600));
    platform::FakeClock clock(1000);
    platform::setClock(&clock);
    platform::audio::HeadlessAudioBackend audio;
    platform::audio::setAudioBackend(&audio);
    platform::gfx::FaultInjectingDeviceFactory devices;
    devices.prepareEach([](platform::gfx::FaultInjectingDevice& device) {
        device.exhaustNext(platform::gfx::DeviceOp::CreateImageSurface);
    });
    suiryo::PlatformServices services;
    services.window = std::make_unique<platform::FakeWindow>();
    services.direct3D = &devices;
    services.createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };

    EXPECT_FALSE(suiryo::runProgram(std::move(services)));

    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"LogoScene::create()");
    EXPECT_EQ(records[0].text, u"メモリが足りないため、シーンを読み込めませんでした。");
    EXPECT_EQ(records[1].caption, u"致命的なエラーが発生しました。");
    EXPECT_EQ(records[1].text, u"Scene作成中に問題が起こりました。");
    // The fatal path saves nothing: both files stay as start-up made them.
    EXPECT_EQ(std::filesystem::file_size("setting.env"), 0u);
    EXPECT_EQ(std::filesystem::file_size("data/player_data.dat"), 0u);
}

} // namespace
