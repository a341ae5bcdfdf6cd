#pragma once

// The program over the headless platform on a copy of the sample content,
// its device recording every surface it makes, driven by scripted keys to
// the title menu and on into stage 1.
#include "game/Application.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace suiryo::action {
class ActionScene;
}

namespace bench::memory {

class RecordingDeviceFactory final : public platform::gfx::DeviceFactory {
public:
    std::unique_ptr<platform::gfx::Device> create(platform::gfx::DeviceKind kind) override;
};

class MemoryRun {
public:
    MemoryRun();
    ~MemoryRun();
    MemoryRun(const MemoryRun&) = delete;
    MemoryRun& operator=(const MemoryRun&) = delete;

    // Start-up, then frames until the title menu has faded in and taken
    // its first choices; false when it did not get there.
    [[nodiscard]] bool toTitle();
    // Start on the title, the prologue skipped, then frames until stage 1
    // plays and has settled; null when it did not get there.
    suiryo::action::ActionScene* toStage();

    suiryo::Application& app() { return *app_; }

private:
    [[nodiscard]] bool frame(std::int32_t mask);

    std::filesystem::path dir_;
    std::filesystem::path previous_;
    platform::FakeClock clock_{1000};
    platform::audio::HeadlessAudioBackend audio_;
    RecordingDeviceFactory devices_;
    platform::ScriptedInputSystem* input_ = nullptr;
    std::unique_ptr<suiryo::Application> app_;
};

} // namespace bench::memory
