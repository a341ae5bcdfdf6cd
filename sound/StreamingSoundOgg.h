#pragma once

#include "sound/SoundOgg.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace llib::sound {

// Ogg music streamed through a three-second buffer in two halves: the
// worker polls the cursor every 100 ms and refills the half that has just
// been played.
class StreamingSoundOgg final : public SoundOgg {
public:
    enum State : std::int32_t {
        kNoWorker = 0,
        kLoaded = 1,
        kPlaying = 2,
        kPaused = 3,
        kStopped = 4
    };

    StreamingSoundOgg();
    ~StreamingSoundOgg() override;

    bool read(LDirectAudio* device, const char16_t* name, std::uint32_t count) override;
    bool read(LDirectAudio* device, const char* name, std::uint32_t count) override;
    bool isPlaying() override { return state.load() == kPlaying; }
    bool play(bool loop) override;
    bool pause() override;
    bool stop() override;
    void setVolume(std::int32_t volume) override;
    void setPan(std::int32_t pan) override;
    void release() override;

    bool initializeBuffer();
    // Ends the worker if one was started, always waiting for it.
    void stopThread();
    // One poll of the worker: refills a half when the cursor has left it.
    void refillStep();

    std::int32_t getState() const { return state.load(); }
    std::uint32_t getHalfBytes() const { return halfBytes; }
    bool hasWorker() const { return worker.joinable(); }

    // Half of a three-second buffer, cut to whole frames so that the second
    // half starts on a frame.
    static std::uint32_t halfBytesFor(std::uint32_t avgBytesPerSec, std::uint16_t blockAlign);

private:
    void refillThread();
    bool fillHalf(std::uint32_t offset);

    std::atomic<std::int32_t> state{kNoWorker};
    std::uint32_t halfBytes = 0;
    std::atomic<bool> workerRunning{false};
    std::atomic<bool> quitRequested{false};
    std::thread worker;
    // Which half is due next; shared so that stop can reset it at once.
    bool secondHalfDue = false;

    std::recursive_mutex streamMutex;
    std::mutex sleepMutex;
    std::condition_variable wake;
};

} // namespace llib::sound
