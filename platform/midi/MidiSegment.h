#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class AudioDevice;
}

namespace platform::midi {

// A Standard MIDI File held in memory, checked chunk by chunk.
class MidiSegment final {
public:
    MidiSegment(std::vector<std::uint8_t> bytes, int format, int tracks, int division);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    int format() const { return format_; }
    int tracks() const { return tracks_; }
    // Ticks per quarter note (or the SMPTE word as stored).
    int division() const { return division_; }
    // Distinguishes segments without relying on addresses.
    std::uint64_t id() const { return id_; }

    // Parses the header and the chunk structure: "MThd" of at least 6 bytes
    // with format 0 or 1, then as many complete "MTrk" chunks as it counts
    // (other chunks are skipped). Nothing when the bytes are not such a file.
    static std::unique_ptr<MidiSegment> parse(std::vector<std::uint8_t> bytes);

private:
    std::vector<std::uint8_t> bytes_;
    int format_;
    int tracks_;
    int division_;
    std::uint64_t id_;
};

// Loads segments from files.
class MidiLoader final {
public:
    // Largest file taken; anything larger is refused before it is read.
    static constexpr std::uint64_t kMaxFileBytes = 16u << 20;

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
