#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform::audio {

// No output at all: the test renders the mixer itself, sample-exact, and may
// keep what it rendered.
class NullAudioOutput final : public AudioOutput {
public:
    bool open() override { return true; }
    bool start(Mixer& mixer) override;
    void stop() override;

    // Renders `frames` frames; appended to captured() while capturing.
    std::vector<std::int16_t> render(std::size_t frames);
    void setCapture(bool on) { capture_ = on; }
    const std::vector<std::int16_t>& captured() const { return captured_; }
    bool started() const { return mixer_ != nullptr; }

private:
    Mixer* mixer_ = nullptr;
    bool capture_ = false;
    std::vector<std::int16_t> captured_;
};

// Devices on null outputs, with injectable set-up failures.
class HeadlessAudioBackend final : public AudioBackend {
public:
    HResult createDevice(std::unique_ptr<AudioDevice>& out) override;

    DeviceFaults faults;
    // The output of the device made last (owned by that device).
    NullAudioOutput* lastOutput = nullptr;
};

} // namespace platform::audio
