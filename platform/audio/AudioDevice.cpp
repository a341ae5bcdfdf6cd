/*
 * Joins a mixer to an output through set-up steps that report result codes: createPrimaryBuffer
 * has to succeed before setPrimaryFormat, which starts the output on the mixer. Sound buffers come
 * from that same mixer. Devices are made by a replaceable backend, and the SDL one opens its
 * output before it builds a device around it.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SdlAudioOutput.h"
#include "platform/audio/SoundBuffer.h"

#include <atomic>

namespace platform::audio {

AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output, const DeviceFaults& faults)
    : output_(std::move(output)), faults_(faults) {}

AudioDevice::~AudioDevice() {
    // The output pulls from mixer_, so it must be stopped before the members are destroyed.
    if (started_) {
        output_->stop();
    }
}

HResult AudioDevice::setCooperativeLevel(void*, std::uint32_t) {
    return faults_.cooperativeLevel ? kErrInvalidParam : kOk;
}

HResult AudioDevice::createPrimaryBuffer() {
    if (faults_.primaryBuffer) {
        return kErrInvalidCall;
    }
    primary_ = true;
    return kOk;
}

HResult AudioDevice::setPrimaryFormat(const WaveFormat& format) {
    // blockAlign must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4, 8-bit mono
    // needs 1.
    const bool valid = format.formatTag == kFormatPcm && format.channels >= 1 &&
                       format.channels <= 2 &&
                       (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
                       format.blockAlign == format.channels * format.bitsPerSample / 8;
    if (!primary_ || !valid) {
        return kErrInvalidParam;
    }
    if (faults_.primaryFormat) {
        return kErrInvalidCall;
    }
    // A repeated call leaves a running output alone. After a failed start the flag stays false, so
    // a later call tries again.
    if (!started_) {
        if (!output_->start(mixer_)) {
            return kErrGeneric;
        }
        started_ = true;
    }
    return kOk;
}

HResult AudioDevice::createSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& out) {
    return mixer_.createBuffer(desc, out);
}

HResult AudioDevice::duplicateSoundBuffer(const SoundBuffer& original,
                                          std::unique_ptr<SoundBuffer>& out) {
    return mixer_.duplicateBuffer(original, out);
}

namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    HResult createDevice(std::unique_ptr<AudioDevice>& out) override {
        // Cleared first, so the caller holds no old device when opening fails.
        out.reset();
        auto output = std::make_unique<SdlAudioOutput>();
        if (!output->open()) {
            return kErrNoDriver;
        }
        out = std::make_unique<AudioDevice>(std::move(output), DeviceFaults{});
        return kOk;
    }
};

SdlAudioBackend sdlBackend;
std::atomic<AudioBackend*> installed{nullptr};

} // namespace

AudioBackend& audioBackend() {
    AudioBackend* backend = installed.load();
    return backend != nullptr ? *backend : sdlBackend;
}

void setAudioBackend(AudioBackend* backend) {
    installed.store(backend);
}

} // namespace platform::audio
