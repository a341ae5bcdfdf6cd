/*
 * Checks that MidiSegment::parse walks the chunks of a MIDI file and returns null when the
 * structure does not hold, and that parsed segments can be told apart by id.
 */
#include "platform/midi/MidiSegment.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::midi {
namespace {

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Format 1, two tracks, division 0x01E0 = 480; the accepted cases below are checked against these
// values.
const std::string kHeader("MThd\x00\x00\x00\x06\x00\x01\x00\x02\x01\xE0", 14);
const std::string kTrack("MTrk\x00\x00\x00\x04\x00\xFF\x2F\x00", 12);

TEST(MidiSegment, ParsesTheChunkStructureOrRefusesIt) {
    struct Case {
        const char* name;
        std::string data;
        bool ok;
    };
    // The XFIH chunk has an odd length of 1 and no padding byte, so the next chunk starts right
    // after it. The format 2 header counts one track and gets one, which leaves the format as the
    // ground for refusal.
    const Case cases[] = {
        {"two tracks", kHeader + kTrack + kTrack, true},
        {"other chunk between", kHeader + std::string("XFIH\x00\x00\x00\x01z", 9) + kTrack + kTrack,
         true},
        {"one track missing", kHeader + kTrack, false},
        {"cut track", kHeader + kTrack + kTrack.substr(0, 10), false},
        {"huge length", kHeader + std::string("MTrk\x7F\xFF\xFF\xFF", 8), false},
        {"not midi", "RIFF....WAVEfmt ", false},
        {"format 2", std::string("MThd\x00\x00\x00\x06\x00\x02\x00\x01\x01\xE0", 14) + kTrack,
         false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const auto segment = MidiSegment::parse(bytes(c.data));
        EXPECT_EQ(segment != nullptr, c.ok) << c.name;
        if (segment) {
            EXPECT_EQ(segment->tracks(), 2) << c.name;
            EXPECT_EQ(segment->division(), 480) << c.name;
        }
    }
}

TEST(MidiSegment, EachSegmentHasItsOwnId) {
    const auto a = MidiSegment::parse(bytes(kHeader + kTrack + kTrack));
    // The same bytes parsed twice must still give different ids, so an id cannot be derived from
    // the content.
    const auto b = MidiSegment::parse(bytes(kHeader + kTrack + kTrack));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
}

} // namespace
} // namespace platform::midi
