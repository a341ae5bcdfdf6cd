#pragma once

#include "sound/SoundWave.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
class AutoResetEvent;
}

namespace llib::sound {

// WAVE music streamed through a three-second ring buffer. Sixteen position
// notifications wake the worker, which refills the part the cursor has just
// left. The worker lives from construction to release.
class StreamingSoundWave final : public SoundWave {
public:
    StreamingSoundWave();
    ~StreamingSoundWave() override;

    bool read(LDirectAudio* device, const char16_t* name, std::uint32_t count) override;
    bool read(LDirectAudio* device, const char* name, std::uint32_t count) override;
    // Always from the beginning of the file.
    bool play(bool loop) override;
    bool pause() override;
    bool stop() override;
    void setVolume(std::int32_t volume) override;
    void setPan(std::int32_t pan) override;
    bool reset() override;
    // Ends the worker (and waits for it) before the buffer goes.
    void release() override;

    // One refill, as the worker runs it after a notification.
    bool handleWaveStreamNotification(bool loop);

    // Notifications the worker has handled so far (tests wait on this).
    std::uint64_t handledNotifications() const { return handled.load(); }
    std::uint32_t getPartBytes() const { return partBytes; }
    std::uint32_t getBufferBytes() const { return bufferBytes; }

    // The part and buffer sizes for a format: 3/16 s cut to whole frames, and
    // sixteen parts.
    static std::uint32_t partBytesFor(std::uint32_t samplesPerSec, std::uint16_t blockAlign);

private:
    void notificationThread();
    bool fillPart(std::uint8_t* block, std::uint32_t bytes, bool loop);

    std::uint32_t lastPlayPosition = 0;
    std::uint32_t playProgress = 0;
    std::uint32_t partBytes = 0;
    std::uint32_t nextWriteOffset = 0;
    bool fillWithSilence = false;
    // The file's whole sample data, taken at the open: the decoder's own
    // size counts down as it is read.
    std::uint32_t dataBytes = 0;

    std::shared_ptr<platform::AutoResetEvent> event;
    std::thread worker;
    std::atomic<bool> quit{false};
    std::atomic<std::uint64_t> handled{0};
    // Separates the worker's refills from the main thread's calls; never
    // held while a box shows (see DeferredBoxes).
    std::recursive_mutex streamMutex;
};

} // namespace llib::sound
