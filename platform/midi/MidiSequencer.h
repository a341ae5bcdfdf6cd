#pragma once

#include "platform/midi/MidiFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::midi {

// Where the sequencer's messages go: the synthesiser, or a test's recorder.
class MidiSink {
public:
    virtual ~MidiSink() = default;
    virtual void send(const MidiEvent& event) = 0;
    // Every note released, their sounds dying away (a repeat starts).
    virtual void notesOff() = 0;
    // Every sound ends at once and every channel is reset (start, stop).
    virtual void soundsOff() = 0;
};

// Plays one song on the output's sample clock, run by the audio callback
// alone. The work of one block is bounded: at most kMaxNotesPerBlock notes
// start and kMaxEventsPerBlock messages go out between two newBlock calls;
// what is left waits for the next block, so a flood of events plays late
// instead of holding the audio thread.
class MidiSequencer final {
public:
    static constexpr int kMaxNotesPerBlock = 128;
    static constexpr int kMaxEventsPerBlock = 1024;

    // Starts the song at the tick after the channel state that holds there
    // (MidiSong::stateAt); a repeat plays it again from tick 0, for ever.
    void start(std::shared_ptr<const MidiSong> song, const std::vector<MidiEvent>& state,
               std::uint32_t startTick, bool repeat, MidiSink& sink);
    void stop(MidiSink& sink);
    void newBlock();
    // Sends what falls due in the next `frames` output frames and advances.
    void advance(std::size_t frames, MidiSink& sink);

    // False after stop and once a single pass has played to its end.
    bool playing() const { return playing_; }
    // The position within the current pass, in ticks.
    std::uint32_t tick() const;

private:
    bool dispatch(const MidiEvent& event, MidiSink& sink);

    std::shared_ptr<const MidiSong> song_;
    std::size_t next_ = 0;
    double position_ = 0.0;
    bool repeat_ = false;
    bool playing_ = false;
    int notes_ = 0;
    int events_ = 0;
};

} // namespace platform::midi
