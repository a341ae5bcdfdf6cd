#pragma once

#include "sound/ISound.h"

#include <memory>
#include <optional>

namespace platform::midi {
class MidiSegment;
class MidiSynth;
} // namespace platform::midi

namespace llib::sound {

// A Standard MIDI File played as a segment on the device's synthesiser. Hard
// failures are exceptions; the volume is the synthesiser's master volume, so
// it applies to all MIDI music.
class SoundMIDI final : public AbstractSound {
public:
    SoundMIDI();
    ~SoundMIDI() override;
    SoundMIDI(const SoundMIDI&) = delete;
    SoundMIDI& operator=(const SoundMIDI&) = delete;

    // Throws FileNotFoundException for a missing or unreadable file and
    // Exception when the segment cannot be marked as a Standard MIDI File.
    // The count is ignored.
    bool read(LDirectAudio* device, const char16_t* path, std::uint32_t count) override;
    bool read(LDirectAudio* device, const char* path, std::uint32_t count) override;
    bool isPlaying() override;
    void setVolume(std::int32_t volume) override;
    void setPan(std::int32_t) override {}
    bool play(bool loop) override;
    bool pause() override;
    // Stops every MIDI music on the synthesiser.
    bool stop() override;
    void release() override;
    bool rewind();

    bool isDownloaded() const { return downloaded; }
    std::int32_t getSavedSeek() const { return savedSeek; }

private:
    void playFrom(std::int32_t start);
    platform::midi::MidiSynth* synth() const;

    bool downloaded = false;
    std::int32_t savedSeek = 0;
    std::unique_ptr<platform::midi::MidiSegment> segment;
    // A segment's own audio path; Standard MIDI Files never carry one.
    void* segmentAudioPath = nullptr;
    // The segment of the last play, while that play is the current one.
    std::optional<std::uint64_t> segmentState;
    std::int32_t startPoint = 0;
    LDirectAudio* device = nullptr;
};

} // namespace llib::sound
