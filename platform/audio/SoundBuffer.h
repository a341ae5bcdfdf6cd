#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/audio/MixerVoice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

class Mixer;

// A secondary buffer of the mixer: the program's handle on one voice.
// Destroying it releases the voice; the mixer must outlive it.
class SoundBuffer final {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Starts from the current cursor (kPlayLooping wraps at the end). On a
    // playing buffer it keeps playing where it is and takes the new flags.
    [[nodiscard]] HResult play(std::uint32_t flags);
    // Stops; the cursor stays at the next unplayed frame.
    HResult stop();
    [[nodiscard]] HResult getStatus(std::uint32_t& status) const;
    // OK, or kErrBufferLost while a forced loss has failures left. A restored
    // buffer holds silence.
    [[nodiscard]] HResult restore();
    [[nodiscard]] HResult setCurrentPosition(std::uint32_t offset);
    // The play cursor is the offset of the next byte the mixer consumes.
    [[nodiscard]] HResult getCurrentPosition(std::uint32_t* play, std::uint32_t* write) const;

    // Hands out [offset, offset + bytes) as up to two regions (the second
    // when it wraps past the end); kLockEntireBuffer takes everything. The
    // regions hold the current content; Unlock publishes what was written.
    [[nodiscard]] HResult lock(std::uint32_t offset, std::uint32_t bytes, void** first,
                               std::uint32_t* firstBytes, void** second, std::uint32_t* secondBytes,
                               std::uint32_t flags);
    HResult unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes);

    // Hundredths of a decibel, -10000..0; outside: kErrInvalidParam, unchanged.
    [[nodiscard]] HResult setVolume(std::int32_t attenuation);
    [[nodiscard]] HResult getVolume(std::int32_t& attenuation) const;
    // -10000..10000; positive attenuates the left side, negative the right.
    [[nodiscard]] HResult setPan(std::int32_t pan);
    [[nodiscard]] HResult getPan(std::int32_t& pan) const;

    // Whether the buffer offers position notifications (created with
    // kCapsCtrlPositionNotify).
    [[nodiscard]] HResult queryNotify() const;
    // Only while stopped; offsets below the size, or kNotifyOnStop.
    [[nodiscard]] HResult setNotificationPositions(const std::vector<Notification>& positions);

    WaveFormat format() const;
    std::uint32_t bytes() const;

    // Test hook: the buffer is lost (and stops) until a restore succeeds;
    // the first `restoreFailures` restores answer kErrBufferLost.
    void forceLost(int restoreFailures = 0);

private:
    friend class Mixer;
    SoundBuffer(Mixer& mixer, std::shared_ptr<detail::Voice> voice);

    Mixer& mixer_;
    std::shared_ptr<detail::Voice> voice_;
};

} // namespace platform::audio
