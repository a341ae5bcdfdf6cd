/*
 * Drives MidiSequencer with songs built in memory and a sink that records what it is sent. A run
 * goes through start(), then newBlock() before the advance() calls of each audio block, since the
 * limits on events are counted per block.
 */
#include "platform/midi/MidiSequencer.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::midi {
namespace {

// Keeps the two kinds of silence apart: notesOff() is expected when a repeat goes round,
// soundsOff() at start and stop.
struct Recorder final : MidiSink {
    void send(const MidiEvent& e) override { sent.push_back(e); }
    void notesOff() override { ++releases; }
    void soundsOff() override { ++resets; }
    std::vector<MidiEvent> sent;
    int releases = 0;
    int resets = 0;
};

// A song of `notes` note-ons at `spacing` frames apart (one tick = one frame
// is not needed: events carry their frames directly).
std::shared_ptr<MidiSong> song(std::size_t notes, double spacing, std::uint8_t status = 0x90) {
    auto s = std::make_shared<MidiSong>();
    s->division = 480;
    // A single segment of one frame per tick, so tick and frame numbers are the same in these
    // tests.
    s->segments.push_back({0, 0.0, 1.0});
    for (std::size_t i = 0; i < notes; ++i) {
        const auto tick = static_cast<std::uint32_t>(i * spacing);
        s->events.push_back({static_cast<double>(tick), tick, status, 60, 100});
    }
    // The end lies one spacing after the last event: four notes 100 apart end at 400.
    s->endTick = static_cast<std::uint32_t>(notes * spacing);
    s->endFrame = s->endTick;
    return s;
}

TEST(MidiSequencer, EventsGoOutWhenTheirFrameIsReached) {
    Recorder sink;
    MidiSequencer sequencer;
    sequencer.start(song(4, 100.0), {}, 0, false, sink);
    EXPECT_EQ(sink.resets, 1);
    sequencer.newBlock();
    sequencer.advance(64, sink);
    EXPECT_EQ(sink.sent.size(), 1u);
    sequencer.advance(64, sink);
    EXPECT_EQ(sink.sent.size(), 2u); // the one at 100
    // This reaches 400 in total, which sends the events at 200 and 300 and ends the song.
    sequencer.advance(272, sink);
    EXPECT_EQ(sink.sent.size(), 4u);
    EXPECT_FALSE(sequencer.playing());
}

TEST(MidiSequencer, AFloodOfEventsIsSpreadOverBlocks) {
    struct Case {
        std::uint8_t status;
        int perBlock;
    };
    const Case cases[] = {{0x90, MidiSequencer::kMaxNotesPerBlock},
                          {0xB0, MidiSequencer::kMaxEventsPerBlock}};
    for (const Case& c : cases) {
        Recorder sink;
        MidiSequencer sequencer;
        // With a spacing of 0 the events and the end all fall on frame 0, so only the limit per
        // block can hold anything back, and the song must go on playing until the last event is
        // out.
        sequencer.start(song(100000, 0.0, c.status), {}, 0, false, sink);
        std::size_t blocks = 0;
        while (sequencer.playing() && blocks < 100000) {
            const std::size_t before = sink.sent.size();
            sequencer.newBlock();
            // The eight steps share one block's allowance; advance() must not renew it.
            for (int step = 0; step < 8; ++step) {
                sequencer.advance(64, sink);
            }
            ASSERT_LE(sink.sent.size() - before, static_cast<std::size_t>(c.perBlock));
            ++blocks;
        }
        EXPECT_EQ(sink.sent.size(), 100000u) << int(c.status);
        // Rounded up, so each block but the last must be full: a limit of 3 would need 33334
        // blocks.
        EXPECT_EQ(blocks, (100000u + c.perBlock - 1) / c.perBlock) << int(c.status);
    }
}

TEST(MidiSequencer, ARepeatGoesRoundFromTickZeroAndAStartSkipsAhead) {
    Recorder sink;
    MidiSequencer sequencer;
    MidiEvent program{0.0, 0, 0xC0, 7, 0};
    sequencer.start(song(4, 100.0), {program}, 250, true, sink);
    ASSERT_EQ(sink.sent.size(), 1u); // the state first
    EXPECT_EQ(sequencer.tick(), 250u);
    sequencer.newBlock();
    sequencer.advance(100, sink); // 250..350: the event at 300
    EXPECT_EQ(sink.sent.size(), 2u);
    // The count of 3 is the state, the event at 300 and the one at 0, so the state is not sent
    // again on the repeat.
    sequencer.advance(100, sink); // 350..450: round at 400, then the one at 0
    EXPECT_EQ(sink.releases, 1);
    EXPECT_EQ(sink.sent.size(), 3u);
    EXPECT_EQ(sequencer.tick(), 50u);
    EXPECT_TRUE(sequencer.playing());
    sequencer.stop(sink);
    EXPECT_FALSE(sequencer.playing());
    // One from start() and one from stop(); the repeat added none.
    EXPECT_EQ(sink.resets, 2);
}

} // namespace
} // namespace platform::midi
