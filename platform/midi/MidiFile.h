#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::midi {

// One channel message of a song, placed on the output's sample clock.
struct MidiEvent {
    double frame = 0.0;     // output frames (44100 a second) from the song's start
    std::uint32_t tick = 0; // position in the file's own time
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

// A Standard MIDI File read into one time-ordered list of channel messages.
// System exclusive and meta events other than tempo and end of track carry
// nothing the synthesiser plays and are left out.
struct MidiSong {
    int format = 0;
    int tracks = 0;
    // The header's division word as stored: ticks per quarter note, or (bit
    // 15 set) an SMPTE frame rate and ticks per frame.
    int division = 0;
    std::vector<MidiEvent> events;
    // The last end of track, supplied where a track has none.
    std::uint32_t endTick = 0;
    double endFrame = 0.0;

    // Output frames from the start to a tick, and back.
    double frameAt(std::uint32_t tick) const;
    std::uint32_t tickAt(double frame) const;
    // The first event at or after the tick.
    std::size_t firstEventAt(std::uint32_t tick) const;
    // The controller, program, pressure and pitch-bend messages before the
    // tick that still hold there (the last of each kind per channel), so that
    // a start in the middle sounds as the song does at that point.
    std::vector<MidiEvent> stateAt(std::uint32_t tick) const;

    // Where the tempo changes: from `tick` on, `framesPerTick` output frames
    // make one tick, starting at `frame`.
    struct Segment {
        std::uint32_t tick = 0;
        double frame = 0.0;
        double framesPerTick = 0.0;
    };
    std::vector<Segment> segments;
};

// Limits of the reader: anything beyond them is refused, so that no file can
// make the program allocate or work without bound.
inline constexpr std::size_t kMaxMidiBytes = 16u << 20;
inline constexpr std::size_t kMaxMidiEvents = 1u << 20;
inline constexpr int kMaxMidiTracks = 256;
inline constexpr std::uint32_t kMaxMidiTick = 0x0FFFFFFFu;

// Reads a Standard MIDI File from memory and checks all of it: the header
// (length, format 0 or 1, track count, division; SMPTE divisions of 24, 25,
// 29.97 and 30 frames a second play by their own clock), every track chunk
// within the file, every event within its track, running status only after a
// status byte, data bytes below 0x80, and the limits above. A track without
// an end of track ends after its last event. Nothing, with the reason in
// `refusal` when given, for a file that fails any check.
std::shared_ptr<const MidiSong> readMidiFile(std::span<const std::uint8_t> bytes,
                                             std::string* refusal = nullptr);

} // namespace platform::midi
