/*
 * Builds Standard MIDI files byte by byte and feeds them to readMidiFile. The helpers nest:
 * track() puts a true length before its events, header() writes the file's first chunk, and file()
 * joins the two into a format 0 file. The tests then look at which files are refused, how tracks
 * merge, how ticks map to output frames, and what channel state holds at a given tick.
 */
#include "platform/midi/MidiFile.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::midi {
namespace {

// MIDI chunk lengths are big-endian. The brace list builds the string from four separate chars, so
// zero bytes stay in it: 6 becomes 00 00 00 06.
std::string be32(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
                       static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// `length` changes only the length the header states; six bytes of fields follow whatever it says.
// That is how the cases with header lengths 5 and 4000 are made.
std::string header(int format, int tracks, int division, std::uint32_t length = 6) {
    std::string h = "MThd" + be32(length);
    for (int v : {format, tracks, division}) {
        h += static_cast<char>((v >> 8) & 0xFF);
        h += static_cast<char>(v & 0xFF);
    }
    return h;
}

std::string track(const std::string& events) {
    return "MTrk" + be32(static_cast<std::uint32_t>(events.size())) + events;
}

std::string file(const std::string& events, int division = 480) {
    return header(0, 1, division) + track(events);
}

// The explicit length is needed because the literal starts with a zero byte; without it the string
// would end up empty.
const std::string kEnd("\x00\xFF\x2F\x00", 4);
// Note 60 on at velocity 100, then off. The delta 83 60 is a variable-length number: 3 * 128 + 96
// = 480.
const std::string kNote("\x00\x90\x3C\x64\x83\x60\x80\x3C\x00", 9); // 480 ticks

std::shared_ptr<const MidiSong> read(const std::string& bytes, std::string* why = nullptr) {
    return readMidiFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), why);
}

TEST(MidiFile, RefusesWhatItCannotCheckAndTakesWhatItCan) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // A negative high byte in the division means SMPTE time: 0xE728 is -25 and 40, so 25 frames a
    // second of 40 ticks, while 0xEC is -20, no SMPTE rate. FF FF FF 7F is the largest four-byte
    // quantity, 0x0FFFFFFF, used both as a length and as a delta. In the running status case the
    // second event, 10 3C 00, has no status byte and takes 0x90 from the one before.
    const Case cases[] = {
        {"plain", file(kNote + kEnd), true},
        {"running status", file(std::string("\x00\x90\x3C\x64\x10\x3C\x00", 7) + kEnd), true},
        {"no end of track", file(kNote), true},
        {"end of track cut after its delta", file(kNote + std::string(1, '\0')), true},
        {"empty track", file(""), true},
        {"meta and sysex skipped",
         file(std::string("\x00\xFF\x01\x03"
                          "abc\x00\xF0\x02\x01\xF7",
                          12) +
              kNote + kEnd),
         true},
        {"SMPTE 25 fps", file(kNote + kEnd, 0xE728), true},
        {"SMPTE 29.97 fps", file(kNote + kEnd, 0xE350), true},
        {"format 1, two tracks", header(1, 2, 96) + track(kEnd) + track(kNote + kEnd), true},
        {"header length 5", header(0, 1, 480, 5) + track(kEnd), false},
        {"header length beyond the file", header(0, 1, 480, 4000) + track(kEnd), false},
        {"format 2", header(2, 1, 480) + track(kEnd), false},
        {"no tracks", header(0, 0, 480), false},
        {"format 0 with two tracks", header(0, 2, 480) + track(kEnd) + track(kEnd), false},
        {"division 0", file(kEnd, 0), false},
        {"SMPTE 20 fps", file(kEnd, 0xEC28), false},
        {"SMPTE 0 ticks a frame", file(kEnd, 0xE700), false},
        {"track longer than the file", header(0, 1, 480) + "MTrk" + be32(0x7FFFFFFF) + kEnd, false},
        {"fewer tracks than counted", header(1, 2, 480) + track(kEnd), false},
        {"note cut at the track's end", file(std::string("\x00\x90\x3C", 3)), false},
        {"meta text of 0x0FFFFFFF bytes",
         file(std::string("\x00\xFF\x01\xFF\xFF\xFF\x7F", 7) + kNote + kEnd), false},
        {"sysex of 0x0FFFFFFF bytes",
         file(std::string("\x00\xF0\xFF\xFF\xFF\x7F", 6) + kNote + kEnd), false},
        {"data byte before any status", file(std::string("\x00\x0F\x51\x03\x07\xA1\x20", 7) + kEnd),
         false},
        {"status where a data byte belongs", file(std::string("\x00\x90\x3C\x90", 4) + kEnd),
         false},
        {"system message in a track", file(std::string("\x00\xF1\x00", 3) + kEnd), false},
        {"five-byte delta", file(std::string("\x81\x81\x81\x81\x01\x90\x3C\x64", 8) + kEnd), false},
        {"time beyond the longest", file(std::string("\xFF\xFF\xFF\x7F\x90\x3C\x64", 7) + kNote),
         false},
        // Found by the fuzz target: a last delta with no event after it
        // set the end beyond the longest time.
        {"trailing delta beyond the longest",
         file(kNote + std::string("\xFF\xFF\xFF\x7F", 4)), false},
        {"trailing delta within the longest", file(kNote + std::string("\x83\x60", 2)), true},
        {"not a MIDI file", "RIFF....WAVEfmt ", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto song = read(c.bytes, &why);
        EXPECT_EQ(song != nullptr, c.ok) << c.name << ": " << why;
        // The reason must be filled in exactly when the file is refused; an accepted file leaves
        // it empty.
        EXPECT_EQ(why.empty(), c.ok) << c.name;
    }
}

TEST(MidiFile, EventsAreMergedInTimeWithTheEndOfTheLongestTrack) {
    const std::string a = std::string("\x00\xC0\x05\x83\x60\x90\x40\x50", 8) + kEnd; // tick 480
    // The deltas are 81 70 = 128 + 112 = 240 before the note and 8F 00 = 15 * 128 = 1920 before
    // the end of track.
    const std::string b = std::string("\x00\xC1\x07\x81\x70\x91\x41\x51\x8F\x00\xFF\x2F\x00", 13);
    const auto song = read(header(1, 2, 480) + track(a) + track(b));
    ASSERT_TRUE(song);
    // Two events come from each track; the end-of-track marks are not stored as events.
    ASSERT_EQ(song->events.size(), 4u);
    const std::uint32_t ticks[] = {0, 0, 240, 480};
    // Both programs fall on tick 0, and the first track's goes first. The second track's note at
    // 240 then overtakes the first track's at 480.
    const std::uint8_t status[] = {0xC0, 0xC1, 0x91, 0x90};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(song->events[i].tick, ticks[i]) << i;
        EXPECT_EQ(song->events[i].status, status[i]) << i;
    }
    // The end comes from the second track's end mark at 2160, well after the last event at 480.
    EXPECT_EQ(song->endTick, 240u + 1920u);
}

TEST(MidiFile, TempoChangesAndSmpteDivisionsPlaceEventsOnTheOutputClock) {
    // 120 bpm, then 240 bpm from tick 480: a quarter is 22050 frames, then 11025.
    const std::string tempo = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7) +
                              std::string("\x00\x90\x3C\x64", 4) +
                              std::string("\x83\x60\xFF\x51\x03\x03\xD0\x90", 8) +
                              std::string("\x83\x60\x80\x3C\x00", 5) + kEnd;
    const auto song = read(file(tempo));
    ASSERT_TRUE(song);
    EXPECT_DOUBLE_EQ(song->frameAt(480), 22050.0);
    // Frames add up over the tempo segments: 22050 for the first 480 ticks plus 11025 for the next
    // 480.
    EXPECT_DOUBLE_EQ(song->frameAt(960), 33075.0);
    EXPECT_DOUBLE_EQ(song->events.back().frame, 33075.0);
    EXPECT_DOUBLE_EQ(song->endFrame, 33075.0);
    // The inverse mapping has to pick the segment first: 5512.5 frames into the second one is half
    // a quarter, so 480 + 240 = 720.
    EXPECT_EQ(song->tickAt(22050.0 + 5512.5), 720u);
    EXPECT_EQ(song->tickAt(11025.0), 240u);
    // 25 frames of 40 ticks: 1000 ticks a second, whatever the tempo says.
    const auto smpte = read(file(tempo, 0xE728));
    ASSERT_TRUE(smpte);
    EXPECT_DOUBLE_EQ(smpte->frameAt(1000), 44100.0);
    // The note off sits at tick 960, or 0.96 seconds, so the two tempo events in the same bytes
    // have had no effect.
    EXPECT_DOUBLE_EQ(smpte->events.back().frame, 960 * 44.1);
}

TEST(MidiFile, TheStateAtATickIsTheLastOfEachKindPerChannelInFileOrder) {
    const std::string events = std::string("\x00\xB0\x00\x01", 4) + // bank 1
                               std::string("\x00\xC0\x05", 3) +     // program 5
                               std::string("\x00\xB0\x07\x40", 4) + // volume 64
                               std::string("\x00\x90\x3C\x64", 4) + // a note: not state
                               std::string("\x10\xB0\x07\x20", 4) + // volume 32 at 16
                               std::string("\x10\xC0\x09", 3) +     // program 9 at 32
                               kEnd;
    const auto song = read(file(events));
    ASSERT_TRUE(song);
    const auto at20 = song->stateAt(20);
    // Bank, program and volume each leave one entry. The volume at tick 16 replaces the one at 0,
    // and the program at 32 is still ahead.
    ASSERT_EQ(at20.size(), 3u);
    EXPECT_EQ(at20[0].data1, 0x00); // bank select first
    EXPECT_EQ(at20[1].status, 0xC0);
    EXPECT_EQ(at20[1].data1, 5);
    EXPECT_EQ(at20[2].data2, 0x20);
    // Only events before the tick count as state. Those on the tick itself are still to be played,
    // so at 0 there is nothing to restore.
    EXPECT_TRUE(song->stateAt(0).empty());
    // Five events lie before tick 20, at indices 0 to 4, so playing resumes at index 5, the
    // program at 32.
    EXPECT_EQ(song->firstEventAt(20), 5u);
}

TEST(MidiFile, MoreEventsThanTheLimitAreRefused) {
    std::string events("\x00\x90\x3C\x64", 4);
    // One full event plus kMaxMidiEvents more in running status is exactly one over the limit.
    for (std::size_t i = 1; i <= kMaxMidiEvents; ++i) {
        events += std::string("\x00\x3C\x64", 3);
    }
    std::string why;
    EXPECT_FALSE(read(file(events), &why));
    // Comparing the text shows that the limit caused the refusal and not some other fault in the
    // bytes.
    EXPECT_EQ(why, "more events than the reader takes");
}

} // namespace
} // namespace platform::midi
