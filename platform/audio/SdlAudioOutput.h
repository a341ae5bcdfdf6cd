#pragma once

#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <cstdint>

namespace platform::audio {

// Output through the default SDL audio device at 44100 Hz, 16-bit, stereo
// (SDL converts when the hardware differs). The callback period is 512
// frames, far below one notification step of a stream, so that position
// notifications arrive one at a time.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool open() override;
    bool start(Mixer& mixer) override;
    void stop() override;

private:
    static void callback(void* user, std::uint8_t* stream, int length);
    void close();

    std::atomic<Mixer*> mixer_{nullptr};
    std::uint32_t device_ = 0;
};

} // namespace platform::audio
