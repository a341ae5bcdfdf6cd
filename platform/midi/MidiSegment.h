#pragma once

#include "platform/midi/MidiFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class AudioDevice;
}

namespace platform::midi {

// A Standard MIDI File read into memory and checked throughout.
class MidiSegment final {
public:
    explicit MidiSegment(std::shared_ptr<const MidiSong> song);

    const std::shared_ptr<const MidiSong>& song() const { return song_; }
    int format() const { return song_->format; }
    int tracks() const { return song_->tracks; }
    // Ticks per quarter note (or the SMPTE word as stored).
    int division() const { return song_->division; }
    // Distinguishes segments without relying on addresses.
    std::uint64_t id() const { return id_; }

    // Reads the file through readMidiFile: "MThd" of at least 6 bytes with
    // format 0 or 1, then as many complete "MTrk" chunks as it counts (other
    // chunks are skipped), every event checked. Nothing when the bytes are
    // not such a file or fail a check.
    static std::unique_ptr<MidiSegment> parse(const std::vector<std::uint8_t>& bytes);

private:
    std::shared_ptr<const MidiSong> song_;
    std::uint64_t id_;
};

// Loads segments from files.
class MidiLoader final {
public:
    // Largest file taken; anything larger is refused before it is read.
    static constexpr std::uint64_t kMaxFileBytes = kMaxMidiBytes;

    // Nothing when the file is missing, unreadable or not a Standard MIDI
    // File. The path follows the platform's file rules.
    std::unique_ptr<MidiSegment> loadSegment(const std::u16string& path) const;
    // Marks the segment as a Standard MIDI File: nothing to do here beyond a
    // failure a test can ask for.
    bool markStandardMidi(MidiSegment& segment) const;

    bool failMarking = false;

    // The loader of a device; nothing when the device's set-up is made to
    // fail at this step.
    static std::unique_ptr<MidiLoader> create(const audio::AudioDevice& device);
};

} // namespace platform::midi
