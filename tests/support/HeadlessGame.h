#pragma once

#include "game/Application.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"
#include "platform/window/FakeWindow.h"

#include <memory>
#include <string>

namespace testsupport {

// Deletes the process-wide singletons a run of the program makes (the quit
// confirmation's dialogs, the button table) and takes back the headless audio
// backend and the fake clock, so the next run starts from nothing.
void releaseProgramSingletons();

// The whole program over the headless platform: the real Application with
// its scene list and frame loop, the software device, a fake window,
// scripted input and a fake clock (installed for the harness's life). Run
// it frame by frame and look at the back buffer.
class HeadlessGame final {
public:
    // The software device unless a test hands in its own factory (kept by
    // the caller), for example one that refuses every kind.
    explicit HeadlessGame(platform::gfx::DeviceFactory* devices = nullptr);
    // Tears the run down and deletes the process-wide singletons it made.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    suiryo::Application& app() { return *app_; }
    platform::FakeWindow& window() { return *window_; }
    // Valid once startUp has made the input system.
    platform::ScriptedInputSystem& input() { return *input_; }
    platform::FakeClock& clock() { return clock_; }
    // The audio backend of the run; its faults apply to the device start-up
    // makes.
    platform::audio::HeadlessAudioBackend& audio() { return audio_; }

    [[nodiscard]] bool startUp() { return app_->startUp(); }
    // One pass of the frame loop; false once the loop has ended.
    bool step();
    // Up to n passes; answers how many ran before the loop ended.
    int run(int n);
    bool ended() const { return ended_; }

    // Keys (by mask, as the keyboard table maps them) down for the next poll.
    void pressMask(std::int32_t mask);
    std::uint32_t pixel(int x, int y) const;
    [[nodiscard]] bool savePng(const std::string& path) const;

private:
    platform::FakeClock clock_{1000};
    platform::audio::HeadlessAudioBackend audio_;
    platform::gfx::SoftwareDeviceFactory devices_;
    platform::FakeWindow* window_ = nullptr;
    platform::ScriptedInputSystem* input_ = nullptr;
    std::unique_ptr<suiryo::Application> app_;
    bool ended_ = false;
};

} // namespace testsupport
