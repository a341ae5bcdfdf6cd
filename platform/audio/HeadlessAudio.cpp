/*
 * Audio output without hardware: the caller pulls frames through render, and the backend wraps
 * such an output in a device, leaving a raw pointer to it for that caller.
 */
#include "platform/audio/HeadlessAudio.h"

namespace platform::audio {

bool NullAudioOutput::start(Mixer& mixer) {
    mixer_ = &mixer;
    return true;
}

void NullAudioOutput::stop() {
    mixer_ = nullptr;
}

std::vector<std::int16_t> NullAudioOutput::render(std::size_t frames) {
    // Zero-filled, so the result is silence while no mixer is started.
    std::vector<std::int16_t> out(frames * kOutputChannels, 0);
    if (mixer_ != nullptr) {
        mixer_->render(out.data(), frames);
    }
    if (capture_) {
        captured_.insert(captured_.end(), out.begin(), out.end());
    }
    return out;
}

HResult HeadlessAudioBackend::createDevice(std::unique_ptr<AudioDevice>& out) {
    out.reset();
    if (faults.create) {
        return kErrGeneric;
    }
    auto output = std::make_unique<NullAudioOutput>();
    // Taken before the move below empties output.
    lastOutput = output.get();
    out = std::make_unique<AudioDevice>(std::move(output), faults);
    return kOk;
}

} // namespace platform::audio
