#pragma once

#include "platform/audio/Mixer.h"
#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiSequencer.h"
#include "platform/midi/SoundFontSubset.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::audio {
class AudioDevice;
}

namespace platform::midi {

class MidiSegment;

// The General MIDI soundfont that Debian's timgm6mb-soundfont installs.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// One FluidSynth synthesiser rendering into the device's mixer at 44100 Hz
// stereo, with reverb and chorus off, its songs sequenced by our own
// sequencer on the rendered samples (so headless rendering is
// deterministic). One segment plays at a time: playing another replaces it.
//
// Only the audio callback touches the synthesiser once it has its
// instruments. The calls of the program's thread never wait for a render:
// play, stop and volume go to the callback through a one-deep mailbox it
// empties at the start of each block, and what the program asks back
// (playing, position) comes from what the callback publishes.
class MidiSynth final : public audio::MixerSource {
public:
    // Nothing when the device's set-up is made to fail at this step.
    static std::unique_ptr<MidiSynth> create(audio::AudioDevice& device);
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Attaches the synthesiser to the mixer; false when made to fail.
    [[nodiscard]] bool initAudio();

    // Loads the soundfont's presets that the segment plays and the
    // synthesiser lacks (the whole font where it cannot be cut); false when
    // it cannot be loaded.
    [[nodiscard]] bool download(const MidiSegment& segment);
    void unload(const MidiSegment& segment);

    // Starts the segment from the tick with the next block, replacing the
    // one playing; a repeat plays the whole segment again from tick 0, for
    // ever. It counts as playing from this call on.
    [[nodiscard]] bool play(const MidiSegment& segment, int startTick, bool repeatForever);
    // Stops whatever plays; every sound ends with the next block.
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
    // The bytes of the soundfont's samples loaded so far (in cut-down
    // fonts; a whole font loaded counts none).
    std::int64_t soundFontSampleBytes() const;
    // Test hook: every block's render sleeps this long while it holds the
    // synthesiser, as a slow machine or a pathological song might.
    void setRenderDelay(std::chrono::microseconds delay) { renderDelay_.store(delay.count()); }

    void mixInto(std::int32_t* accum, std::size_t frames) override;

    // The output gain at master volume 0.
    static constexpr double kBaseGain = 2.0;

private:
    struct Fluid;
    class FluidSink;
    struct Transport {
        std::uint64_t generation = 0;
        std::shared_ptr<const MidiSong> song; // none: stop
        std::vector<MidiEvent> state;
        std::uint32_t startTick = 0;
        bool repeat = false;
    };

    MidiSynth(audio::AudioDevice& device, std::unique_ptr<Fluid> fluid);
    void post(Transport transport);
    void applyMail();

    audio::AudioDevice& device_;
    std::unique_ptr<Fluid> fluid_;
    std::unique_ptr<FluidSink> sink_;

    // The program's side, never locked by the callback.
    mutable std::mutex controlMutex_;
    std::string soundFontPath_ = kDefaultSoundFont;
    // The presets loaded so far, each song's in a cut-down font of its own,
    // and their samples' bytes; or the whole font, loaded or failed.
    std::set<PresetKey> presetsLoaded_;
    std::int64_t sampleBytes_ = 0;
    bool wholeFontTried_ = false;
    bool wholeFontLoaded_ = false;
    bool attached_ = false;
    std::uint64_t issuedGeneration_ = 0;
    std::uint64_t issuedSegment_ = 0;
    std::uint32_t issuedStartTick_ = 0;
    bool issuedPlaying_ = false;
    std::int32_t masterVolume_ = 0;

    // The mailbox: held only to put a command in or take it out.
    std::mutex mailMutex_;
    std::optional<Transport> mailTransport_;
    std::optional<float> mailGain_;

    // Published by the callback.
    std::atomic<bool> ready_{false};
    std::atomic<std::uint64_t> appliedGeneration_{0};
    std::atomic<std::uint64_t> endedGeneration_{0};
    std::atomic<std::uint32_t> tick_{0};
    std::atomic<std::int64_t> renderDelay_{0};

    // The callback's own.
    MidiSequencer sequencer_;
    std::uint64_t generation_ = 0;
};

} // namespace platform::midi
