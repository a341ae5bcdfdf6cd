// A song file as the music player takes it: the bounded reader over any
// bytes, then (for what it accepts) the song's own lookups and the sequencer
// playing it through with repeat, block by block as the audio callback does.
#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiSequencer.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <span>

namespace {

// Counts what the sequencer sends and checks each message is a channel one.
struct CountingSink final : platform::midi::MidiSink {
    void send(const platform::midi::MidiEvent& event) override {
        if (event.status < 0x80 || event.status >= 0xF0 || event.data1 >= 0x80 ||
            event.data2 >= 0x80) {
            std::abort();
        }
        ++sent;
    }
    void notesOff() override { ++repeats; }
    void soundsOff() override {}
    std::size_t sent = 0;
    std::size_t repeats = 0;
};

// Enough blocks of 512 frames to reach a repeat of a short song, few enough
// that a long one costs a bounded amount.
constexpr int kBlocks = 64;
constexpr std::size_t kFramesPerBlock = 512;

void play(const std::shared_ptr<const platform::midi::MidiSong>& song) {
    // Lookups at the start, the middle and the end agree with the order.
    const std::uint32_t middle = song->endTick / 2;
    if (song->firstEventAt(0) > song->events.size() ||
        song->firstEventAt(middle) > song->events.size() || song->frameAt(middle) < 0.0 ||
        song->frameAt(middle) > song->endFrame + 1.0) {
        std::abort();
    }
    (void)song->tickAt(song->frameAt(middle));
    CountingSink sink;
    platform::midi::MidiSequencer sequencer;
    sequencer.start(song, song->stateAt(middle), middle, true, sink);
    for (int block = 0; block < kBlocks && sequencer.playing(); ++block) {
        sequencer.newBlock();
        sequencer.advance(kFramesPerBlock, sink);
    }
    sequencer.stop(sink);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string refusal;
    const auto song =
        platform::midi::readMidiFile(std::span<const std::uint8_t>(data, size), &refusal);
    if (!song) {
        if (refusal.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    if (song->events.size() > platform::midi::kMaxMidiEvents ||
        song->tracks > platform::midi::kMaxMidiTracks ||
        song->endTick > platform::midi::kMaxMidiTick) {
        std::abort();
    }
    play(song);
    return 0;
}
