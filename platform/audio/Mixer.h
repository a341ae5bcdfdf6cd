#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/thread/AutoResetEvent.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

class SoundBuffer;
namespace detail {
struct Voice;
}

// Something besides the buffers that adds to the output, such as the MIDI
// synthesiser. mixInto adds `frames` stereo frames (16-bit scale) into accum.
class MixerSource {
public:
    virtual ~MixerSource() = default;
    virtual void mixInto(std::int32_t* accum, std::size_t frames) = 0;
};

// Failures a test can ask the mixer's calls to answer (each stays set).
struct MixerFaults {
    std::atomic<bool> createBuffer{false};
    std::atomic<bool> duplicateBuffer{false};
    std::atomic<bool> queryNotify{false};
    std::atomic<bool> setNotificationPositions{false};
    std::atomic<bool> lock{false};
    std::atomic<bool> play{false};
};

// Sums every playing secondary buffer and the attached sources into 44100 Hz
// 16-bit stereo with clipping, in slices of at most kRenderSliceFrames. The
// voice lock guards the buffers' state only and is held for one voice of one
// slice at a time: it is never held while the program's code runs, events
// are signalled after it is left, and the sources are rendered outside it.
class Mixer final {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Validates like the original device: PCM, 1-2 channels, 8 or 16 bits,
    // block align = channels * bits / 8, 100-100000 Hz, 4-0x0FFFFFFF bytes.
    // The memory starts as the format's silence.
    [[nodiscard]] HResult createBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& out);
    // A new buffer on the same sample memory, stopped at 0, with the
    // original's volume and pan.
    [[nodiscard]] HResult duplicateBuffer(const SoundBuffer& original,
                                          std::unique_ptr<SoundBuffer>& out);

    // Renders `frames` interleaved stereo frames. The audio callback calls
    // it; headless tests call it directly.
    void render(std::int16_t* out, std::size_t frames);
    std::vector<std::int16_t> render(std::size_t frames);

    void addSource(MixerSource* source);
    // Waits until no render uses the source any more.
    void removeSource(MixerSource* source);

    std::size_t bufferCount() const;
    // Sample memory held by the buffers, memory that duplicates share
    // counted once, with the copies of outstanding locks.
    std::size_t sampleBytes() const;

    static constexpr std::size_t kRenderSliceFrames = 1024;
    MixerFaults& faults() { return faults_; }

private:
    friend class SoundBuffer;
    void detach(const detail::Voice* voice);
    void renderSlice(std::int16_t* out, std::size_t frames);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<detail::Voice>> voices_;
    std::mutex renderMutex_;
    std::vector<std::int32_t> accum_;
    std::vector<std::shared_ptr<detail::Voice>> snapshot_;
    std::vector<std::shared_ptr<platform::AutoResetEvent>> signals_;
    std::mutex sourcesMutex_;
    std::vector<MixerSource*> sources_;
    MixerFaults faults_;
};

} // namespace platform::audio
