#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform::audio {
class AudioDevice;
}

namespace platform::midi {

class MidiSegment;

// The General MIDI soundfont that Debian's timgm6mb-soundfont installs.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// One FluidSynth synthesiser rendering into the device's mixer at 44100 Hz
// stereo, with reverb and chorus off, its MIDI player timed by the rendered
// samples (so headless rendering is deterministic). One segment plays at a
// time: playing another replaces it.
class MidiSynth final : public audio::MixerSource {
public:
    // Nothing when the device's set-up is made to fail at this step.
    static std::unique_ptr<MidiSynth> create(audio::AudioDevice& device);
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Attaches the synthesiser to the mixer; false when made to fail.
    [[nodiscard]] bool initAudio();

    // Loads the soundfont on first use; false when it cannot be loaded.
    [[nodiscard]] bool download(const MidiSegment& segment);
    void unload(const MidiSegment& segment);

    // Starts the segment at once from the tick, replacing the one playing;
    // a repeat plays the whole segment again from tick 0, for ever. It
    // counts as playing from this call on.
    [[nodiscard]] bool play(const MidiSegment& segment, int startTick, bool repeatForever);
    // Stops whatever plays; every sound ends at once.
    void stopAll();
    bool isPlaying(const MidiSegment& segment) const;
    // The position in the segment playing, in ticks within the current pass.
    int currentTick() const;

    // Hundredths of a decibel on all MIDI output: gain = base * 10^(att/2000),
    // -10000 and below silent.
    void setMasterVolume(std::int32_t attenuation);
    std::int32_t masterVolume() const;

    // Before the first download; tests point it at a missing file.
    void setSoundFontPath(std::string path);

    void mixInto(std::int32_t* accum, std::size_t frames) override;

private:
    struct Fluid;
    MidiSynth(audio::AudioDevice& device, std::unique_ptr<Fluid> fluid);
    void dropPlayer();

    audio::AudioDevice& device_;
    std::unique_ptr<Fluid> fluid_;
    mutable std::mutex mutex_;
    std::string soundFontPath_ = kDefaultSoundFont;
    int soundFont_ = -1;
    bool soundFontTried_ = false;
    bool attached_ = false;
    std::uint64_t current_ = 0;
    bool repeat_ = false;
    std::int32_t masterVolume_ = 0;
};

} // namespace platform::midi
