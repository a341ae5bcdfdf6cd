/*
 * Carries out a program's calls on one buffer by changing the voice it shares with the mixer,
 * under the mixer's mutex. Playback calls set flags, cursor and gains, which take effect when the
 * mixer next reaches the voice. Sample data passes through lock and unlock as a pair: lock copies
 * a region into a staging block, the caller edits it without holding the mutex, and unlock copies
 * it back. A lost buffer refuses play and lock until restore has silenced it.
 */
#include "platform/audio/SoundBuffer.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::audio {

namespace {

// Sample memory is written and read in slices of this size, the mixer's lock
// taken for each slice only, so that a large Lock or Unlock never holds the
// audio callback up for longer than one slice's copy.
constexpr std::size_t kSliceBytes = 64 * 1024;

// Calls step with the offset and length of each slice: 150000 bytes go as 65536, 65536 and 18928.
// The mutex is free between slices, so a render can run in the middle of a copy. With bytes at 0,
// step is not called.
template <typename Step> void inSlices(std::mutex& mutex, std::size_t bytes, Step step) {
    for (std::size_t at = 0; at < bytes; at += kSliceBytes) {
        std::lock_guard lock(mutex);
        step(at, std::min(kSliceBytes, bytes - at));
    }
}

} // namespace

SoundBuffer::SoundBuffer(Mixer& mixer, std::shared_ptr<detail::Voice> voice)
    : mixer_(mixer), voice_(std::move(voice)) {}

SoundBuffer::~SoundBuffer() {
    // Drops the mixer's reference. A render in progress may hold the voice a little longer, but
    // skips it as detached.
    mixer_.detach(voice_.get());
}

HResult SoundBuffer::play(std::uint32_t flags) {
    if (mixer_.faults().play) {
        return kErrInvalidCall;
    }
    std::lock_guard lock(mixer_.mutex_);
    if (voice_->lost) {
        return kErrBufferLost;
    }
    // The cursor is left alone, so play resumes after a stop and does not rewind a buffer that is
    // already playing.
    voice_->playing = true;
    voice_->looping = (flags & kPlayLooping) != 0;
    return kOk;
}

HResult SoundBuffer::stop() {
    std::vector<std::shared_ptr<platform::AutoResetEvent>> signals;
    {
        std::lock_guard lock(mixer_.mutex_);
        // Stop events are collected only on the change from playing to stopped; a second stop
        // signals nothing.
        if (voice_->playing) {
            detail::collectStopSignals(*voice_, signals);
        }
        voice_->playing = false;
        voice_->looping = false;
    }
    // Set after the mutex is released, so a thread woken by the event does not run straight into
    // it.
    for (const auto& event : signals) {
        event->set();
    }
    return kOk;
}

HResult SoundBuffer::getStatus(std::uint32_t& status) const {
    std::lock_guard lock(mixer_.mutex_);
    status = 0;
    if (voice_->playing) {
        status |= kStatusPlaying;
        if (voice_->looping) {
            status |= kStatusLooping;
        }
    }
    if (voice_->lost) {
        status |= kStatusBufferLost;
    }
    return kOk;
}

HResult SoundBuffer::restore() {
    {
        std::lock_guard lock(mixer_.mutex_);
        if (!voice_->lost) {
            return kOk;
        }
        // After forceLost(2), two calls fail here and the third silences the memory and succeeds.
        if (voice_->restoreFailures > 0) {
            --voice_->restoreFailures;
            return kErrBufferLost;
        }
    }
    // Silenced before the buffer counts as restored: a lost buffer does not
    // play, so nothing hears the memory on its way.
    std::uint8_t* memory = voice_->memory->data();
    const std::uint8_t silence = voice_->silenceByte();
    inSlices(mixer_.mutex_, voice_->memory->size(),
             [&](std::size_t at, std::size_t n) { std::memset(memory + at, silence, n); });
    std::lock_guard lock(mixer_.mutex_);
    // Cleared last: until then play and lock keep answering kErrBufferLost, so neither can meet
    // half-silenced memory.
    voice_->lost = false;
    return kOk;
}

HResult SoundBuffer::setCurrentPosition(std::uint32_t offset) {
    std::lock_guard lock(mixer_.mutex_);
    if (offset >= voice_->bytes) {
        return kErrInvalidParam;
    }
    // Rounds down to a whole frame: offset 7 at a block align of 4 selects frame 1, and the cursor
    // then reads 4.
    voice_->position = static_cast<std::uint64_t>(offset / voice_->format.blockAlign) << 32;
    return kOk;
}

HResult SoundBuffer::getCurrentPosition(std::uint32_t* play, std::uint32_t* write) const {
    std::lock_guard lock(mixer_.mutex_);
    // Both cursors report the same offset; no gap is kept between play and write. Either pointer
    // may be null.
    const std::uint32_t cursor = voice_->cursorBytes();
    if (play != nullptr) {
        *play = cursor;
    }
    if (write != nullptr) {
        *write = cursor;
    }
    return kOk;
}

HResult SoundBuffer::lock(std::uint32_t offset, std::uint32_t bytes, void** first,
                          std::uint32_t* firstBytes, void** second, std::uint32_t* secondBytes,
                          std::uint32_t flags) {
    if (first == nullptr || firstBytes == nullptr) {
        return kErrInvalidParam;
    }
    if (mixer_.faults().lock) {
        return kErrInvalidCall;
    }
    detail::Voice& v = *voice_;
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    {
        std::lock_guard lock(mixer_.mutex_);
        if (v.lost) {
            return kErrBufferLost;
        }
        // Replaces the caller's range before it is checked, so offset and bytes are ignored with
        // this flag.
        if ((flags & kLockEntireBuffer) != 0) {
            offset = 0;
            bytes = v.bytes;
        }
        if (v.locked || offset >= v.bytes || bytes == 0 || bytes > v.bytes) {
            return kErrInvalidParam;
        }
        // The head runs to the end of the buffer and the tail continues from its start. Locking
        // 300 bytes at offset 800 of a 1000-byte buffer gives a head of 200 and a tail of 100.
        head = std::min(bytes, v.bytes - offset);
        tail = bytes - head;
        if (tail != 0 && (second == nullptr || secondBytes == nullptr)) {
            return kErrInvalidParam;
        }
        // From here on the staging copy belongs to this caller alone.
        v.locked = true;
        v.lockOffset = offset;
    }
    try {
        // Allocated outside the mutex so that the mixer is not held up; the locked flag set above
        // already turns a second lock away.
        v.staging.resize(bytes);
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(mixer_.mutex_);
        // Without this, every later lock would fail as if a region were still handed out.
        v.locked = false;
        return kErrOutOfMemory;
    }
    std::uint8_t* memory = v.memory->data();
    inSlices(mixer_.mutex_, head, [&](std::size_t at, std::size_t n) {
        std::memcpy(v.staging.data() + at, memory + offset + at, n);
    });
    // The tail is stored directly behind the head, so both regions are parts of one staging block.
    // With no wrap, tail is 0 and nothing is copied.
    inSlices(mixer_.mutex_, tail, [&](std::size_t at, std::size_t n) {
        std::memcpy(v.staging.data() + head + at, memory + at, n);
    });
    *first = v.staging.data();
    *firstBytes = head;
    if (second != nullptr) {
        *second = tail != 0 ? v.staging.data() + head : nullptr;
    }
    if (secondBytes != nullptr) {
        *secondBytes = tail;
    }
    return kOk;
}

HResult SoundBuffer::unlock(void* first, std::uint32_t firstBytes, void* second,
                            std::uint32_t secondBytes) {
    detail::Voice& v = *voice_;
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    {
        std::lock_guard lock(mixer_.mutex_);
        // The first pointer identifies the lock: it must be the one lock handed out. A refused
        // call leaves the region locked.
        if (!v.locked || first != v.staging.data()) {
            return kErrInvalidParam;
        }
        const auto staged = static_cast<std::uint32_t>(v.staging.size());
        // Passing fewer bytes than were locked writes back only those; a larger count is cut at
        // the end of the buffer and of the staged data.
        head = std::min<std::uint32_t>({firstBytes, v.bytes - v.lockOffset, staged});
        tail = second != nullptr ? std::min<std::uint32_t>(secondBytes, staged - head) : 0;
    }
    std::uint8_t* memory = v.memory->data();
    const std::uint32_t offset = v.lockOffset;
    inSlices(mixer_.mutex_, head, [&](std::size_t at, std::size_t n) {
        std::memcpy(memory + offset + at, v.staging.data() + at, n);
    });
    inSlices(mixer_.mutex_, tail, [&](std::size_t at, std::size_t n) {
        std::memcpy(memory + at, v.staging.data() + head + at, n);
    });
    std::vector<std::uint8_t> done;
    {
        std::lock_guard lock(mixer_.mutex_);
        // Swapping leaves staging empty for the next lock, and the old block is freed when done
        // goes out of scope, after the mutex is released.
        done.swap(v.staging);
        v.locked = false;
    }
    return kOk;
}

namespace {

// Pan only ever lowers one side. Volume -600 with pan 1000 gives -1600 on the left and -600 on the
// right. The sum may fall below -10000, which gainOf turns into silence.
void updateGains(detail::Voice& v) {
    v.gainLeft = detail::gainOf(v.volume - std::max(v.pan, 0));
    v.gainRight = detail::gainOf(v.volume + std::min(v.pan, 0));
}

} // namespace

HResult SoundBuffer::setVolume(std::int32_t attenuation) {
    if (attenuation < kVolumeMin || attenuation > kVolumeMax) {
        return kErrInvalidParam;
    }
    std::lock_guard lock(mixer_.mutex_);
    voice_->volume = attenuation;
    // The gains are computed here, once per change, so that mixing a sample needs only a
    // multiplication and a shift.
    updateGains(*voice_);
    return kOk;
}

HResult SoundBuffer::getVolume(std::int32_t& attenuation) const {
    std::lock_guard lock(mixer_.mutex_);
    attenuation = voice_->volume;
    return kOk;
}

HResult SoundBuffer::setPan(std::int32_t pan) {
    if (pan < kPanLeft || pan > kPanRight) {
        return kErrInvalidParam;
    }
    std::lock_guard lock(mixer_.mutex_);
    voice_->pan = pan;
    updateGains(*voice_);
    return kOk;
}

HResult SoundBuffer::getPan(std::int32_t& pan) const {
    std::lock_guard lock(mixer_.mutex_);
    pan = voice_->pan;
    return kOk;
}

HResult SoundBuffer::queryNotify() const {
    // The flags are set before the handle exists and do not change afterwards, so they are read
    // without the mutex.
    if (mixer_.faults().queryNotify || (voice_->flags & kCapsCtrlPositionNotify) == 0) {
        return kErrNoInterface;
    }
    return kOk;
}

HResult SoundBuffer::setNotificationPositions(const std::vector<Notification>& positions) {
    if (mixer_.faults().setNotificationPositions) {
        return kErrInvalidCall;
    }
    std::lock_guard lock(mixer_.mutex_);
    if ((voice_->flags & kCapsCtrlPositionNotify) == 0 || voice_->playing) {
        return kErrInvalidCall;
    }
    // The whole list is checked before it replaces the old one, so one bad entry leaves the
    // earlier notifications in force. An empty list passes and removes them. Null events are
    // refused because the mixer later calls set on each event it collects.
    for (const Notification& n : positions) {
        if (!n.event || (n.offset != kNotifyOnStop && n.offset >= voice_->bytes)) {
            return kErrInvalidParam;
        }
    }
    voice_->notifications = positions;
    return kOk;
}

WaveFormat SoundBuffer::format() const {
    return voice_->format;
}

std::uint32_t SoundBuffer::bytes() const {
    return voice_->bytes;
}

// Unlike stop, this signals no stop notifications. The cursor is kept, and restore does not reset
// it, so a later play continues from there.
void SoundBuffer::forceLost(int restoreFailures) {
    std::lock_guard lock(mixer_.mutex_);
    voice_->lost = true;
    voice_->playing = false;
    voice_->restoreFailures = restoreFailures;
}

} // namespace platform::audio
