/*
 * Sends a song's events to a sink as output frames go by. start sets the position and the next
 * event; for each audio block the caller runs newBlock once to renew the limits, then advance in
 * steps. Events held back by a limit stay next in line, so order is kept.
 */
#include "platform/midi/MidiSequencer.h"

#include <algorithm>
#include <cmath>

namespace platform::midi {

void MidiSequencer::start(std::shared_ptr<const MidiSong> song, const std::vector<MidiEvent>& state,
                          std::uint32_t startTick, bool repeat, MidiSink& sink) {
    // Comes before the state is sent, because it resets the channels and would wipe that state.
    sink.soundsOff();
    song_ = std::move(song);
    repeat_ = repeat;
    playing_ = song_ != nullptr;
    if (!song_) {
        return;
    }
    for (const MidiEvent& e : state) {
        sink.send(e);
    }
    next_ = song_->firstEventAt(startTick);
    position_ = song_->frameAt(startTick);
}

void MidiSequencer::stop(MidiSink& sink) {
    sink.soundsOff();
    song_.reset();
    playing_ = false;
}

void MidiSequencer::newBlock() {
    notes_ = 0;
    events_ = 0;
}

bool MidiSequencer::dispatch(const MidiEvent& event, MidiSink& sink) {
    // A note-on with velocity 0 is a release, so it does not use up the note limit.
    const bool noteOn = (event.status & 0xF0) == 0x90 && event.data2 != 0;
    if (events_ >= kMaxEventsPerBlock || (noteOn && notes_ >= kMaxNotesPerBlock)) {
        return false;
    }
    ++events_;
    notes_ += noteOn ? 1 : 0;
    sink.send(event);
    return true;
}

void MidiSequencer::advance(std::size_t frames, MidiSink& sink) {
    if (!song_ || !playing_) {
        return;
    }
    const std::vector<MidiEvent>& events = song_->events;
    const double end = song_->endFrame;
    double until = position_ + static_cast<double>(frames);
    // A few passes within one call at most: a song far shorter than a block
    // cannot make the call loop without bound.
    for (int pass = 0; pass < 4; ++pass) {
        while (next_ < events.size() && events[next_].frame < until &&
               dispatch(events[next_], sink)) {
            ++next_;
        }
        // While events are still held back, the song neither ends nor repeats, even past its end
        // frame.
        if (until < end || next_ < events.size()) {
            position_ = until;
            return;
        }
        if (!repeat_) {
            position_ = until;
            playing_ = false;
            return;
        }
        if (end <= 0.0) {
            break; // an empty song: nothing to go round
        }
        // The next pass starts where this one ended, sample for sample.
        sink.notesOff();
        next_ = 0;
        // With an end at 1000 and `until` at 1064, the new pass plays its first 64 frames in this
        // same call.
        until -= end;
    }
    position_ = end > 0.0 ? std::fmod(until, end) : 0.0;
}

std::uint32_t MidiSequencer::tick() const {
    if (!song_) {
        return 0;
    }
    // The position can lie past the end of the song, hence the cap.
    return std::min(song_->tickAt(position_), song_->endTick);
}

} // namespace platform::midi
