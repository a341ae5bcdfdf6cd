#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Mixer.h"

#include <memory>

namespace platform::audio {

class SoundBuffer;

// Where the mixed output goes: an SDL audio device, or nothing (headless).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the output, silent until started; false when there is none (no
    // device, or a driver that cannot open). The device is made only on an
    // output that opened.
    virtual bool open() = 0;
    // Starts pulling from the mixer; false when the output cannot start.
    virtual bool start(Mixer& mixer) = 0;
    // Afterwards the mixer is no longer called.
    virtual void stop() = 0;
};

// Failures a test can ask the device set-up steps to answer.
struct DeviceFaults {
    bool create = false;
    bool cooperativeLevel = false;
    bool primaryBuffer = false;
    bool primaryFormat = false;
    bool midiLoader = false;
    bool midiPerformance = false;
    bool midiInit = false;
};

// The audio device: one mixer and its output. Every buffer made on it must
// be destroyed before it.
class AudioDevice final {
public:
    AudioDevice(std::unique_ptr<AudioOutput> output, const DeviceFaults& faults);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Nothing to arrange on this platform; kept as its own step so that its
    // failure can be shown on its own.
    [[nodiscard]] HResult setCooperativeLevel(void* window, std::uint32_t level);
    [[nodiscard]] HResult createPrimaryBuffer();
    // Starts the output. The mixer always produces 44100 Hz 16-bit stereo;
    // the format must be valid PCM.
    [[nodiscard]] HResult setPrimaryFormat(const WaveFormat& format);

    [[nodiscard]] HResult createSoundBuffer(const BufferDesc& desc,
                                            std::unique_ptr<SoundBuffer>& out);
    [[nodiscard]] HResult duplicateSoundBuffer(const SoundBuffer& original,
                                               std::unique_ptr<SoundBuffer>& out);

    Mixer& mixer() { return mixer_; }
    const DeviceFaults& faults() const { return faults_; }

private:
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    DeviceFaults faults_;
    bool primary_ = false;
    bool started_ = false;
};

// Makes devices: the SDL backend in the program, a headless one in tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    [[nodiscard]] virtual HResult createDevice(std::unique_ptr<AudioDevice>& out) = 0;
};

// The backend devices come from: the SDL one unless another is installed
// (null restores it). The caller keeps ownership.
AudioBackend& audioBackend();
void setAudioBackend(AudioBackend* backend);

} // namespace platform::audio
