#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/thread/AutoResetEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

// One position notification: the event is signalled each time the play
// cursor passes the offset (or, for kNotifyOnStop, when the buffer stops).
struct Notification {
    std::uint32_t offset = 0;
    std::shared_ptr<platform::AutoResetEvent> event;
};

namespace detail {

// The state of one secondary buffer as the mixer sees it. Every field is
// guarded by the mixer's lock; duplicates share `memory`.
struct Voice {
    std::shared_ptr<std::vector<std::uint8_t>> memory;
    WaveFormat format;
    std::uint32_t flags = 0;
    std::uint32_t bytes = 0;
    std::uint32_t frames = 0;
    // Read position in frames, 32.32 fixed point; advances by `step` per
    // output frame (source rate / 44100).
    std::uint64_t position = 0;
    std::uint64_t step = 0;
    bool playing = false;
    // Cleared when the buffer is destroyed; a render that still holds the
    // voice then leaves it alone.
    bool attached = true;
    bool looping = false;
    bool lost = false;
    int restoreFailures = 0;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
    // Per-channel amplitude, 16.16 fixed point (65536 = full level).
    std::int32_t gainLeft = 65536;
    std::int32_t gainRight = 65536;
    std::vector<Notification> notifications;
    // The outstanding Lock: its region and the bytes handed out, copied into
    // `memory` at Unlock slice by slice, each slice under the mixer's lock.
    // While `locked`, `staging` belongs to the thread that locked.
    bool locked = false;
    std::uint32_t lockOffset = 0;
    std::vector<std::uint8_t> staging;

    std::uint8_t silenceByte() const { return format.bitsPerSample == 8 ? 0x80 : 0x00; }
    std::uint32_t cursorBytes() const {
        return static_cast<std::uint32_t>(position >> 32) * format.blockAlign;
    }
};

// Amplitude of an attenuation in hundredths of a decibel: 10^(att/2000) in
// 16.16 fixed point, rounded to nearest; -10000 and below is exact silence.
std::int32_t gainOf(std::int32_t attenuation);

// Adds `frames` output frames of the voice into the stereo accumulator and
// advances it; a non-looping voice that runs off its end stops at position 0.
// Events whose offsets were passed are appended to `signals`, in order.
void mixVoice(Voice& voice, std::int32_t* accum, std::size_t frames,
              std::vector<std::shared_ptr<platform::AutoResetEvent>>& signals);

// Events of the stop notifications, for a buffer that has just stopped.
void collectStopSignals(const Voice& voice,
                        std::vector<std::shared_ptr<platform::AutoResetEvent>>& signals);

} // namespace detail
} // namespace platform::audio
