#pragma once

#include "platform/dialog/MessageBox.h"

#include <memory>

namespace platform::audio {
class AudioDevice;
}
namespace platform::midi {
class MidiLoader;
class MidiSynth;
} // namespace platform::midi

namespace llib::sound {

// The program's audio device: the mixer with its output (`sound`) and the
// MIDI side beside it. Created once on the window; released by the sound
// manager after every sound is gone.
class LDirectAudio final {
public:
    LDirectAudio();
    ~LDirectAudio();
    LDirectAudio(const LDirectAudio&) = delete;
    LDirectAudio& operator=(const LDirectAudio&) = delete;

    // Device, cooperative level and primary buffer, each with its own box
    // and false; then the MIDI side, which throws Exception on failure.
    bool create(platform::WindowHandle window);
    bool setPrimaryBuffer();
    void initializeDirectMusic(platform::WindowHandle window);
    // MIDI side first, then the device; every field empty afterwards.
    void release();
    // Whether create made the whole device, the MIDI side included: false
    // before it, after a create that failed (its box has been shown) and
    // after release. Sounds read while it is false are silent (ISound.h).
    bool isPresent() const { return sound != nullptr && audioPath != nullptr; }

    std::unique_ptr<platform::audio::AudioDevice> sound;
    std::unique_ptr<platform::midi::MidiLoader> loader;
    std::unique_ptr<platform::midi::MidiSynth> performance;
    // The performance's default audio path: the synthesiser itself.
    platform::midi::MidiSynth* audioPath = nullptr;
};

} // namespace llib::sound
