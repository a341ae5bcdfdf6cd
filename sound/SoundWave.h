#pragma once

#include "sound/ISound.h"
#include "sound/SoundFile.h"

#include <memory>
#include <vector>

namespace platform::audio {
class SoundBuffer;
struct BufferDesc;
} // namespace platform::audio

namespace llib::sound {

// A PCM WAVE sound held whole in memory, in `count` buffers that share one
// block of sample memory.
class SoundWave : public AbstractSound {
public:
    SoundWave();
    ~SoundWave() override;
    SoundWave(const SoundWave&) = delete;
    SoundWave& operator=(const SoundWave&) = delete;

    bool read(LDirectAudio* device, const char16_t* name, std::uint32_t count) override;
    bool read(LDirectAudio* device, const char* name, std::uint32_t count) override;
    bool isPlaying() override;
    void setVolume(std::int32_t volume) override;
    void setPan(std::int32_t pan) override;
    // A playing WAVE sound is not restarted: the answer is false.
    bool play(bool loop) override;
    bool pause() override;
    bool stop() override;
    void release() override;
    // Every buffer back to position 0.
    virtual bool reset();

    // The first buffer, or null.
    platform::audio::SoundBuffer* getBuffer() const;

protected:
    struct Captions {
        const char16_t* play;
        const char16_t* stop;
        const char16_t* reset;
        const char16_t* fill;
    };
    static const Captions kWaveCaptions;

    // The first buffer that is not playing; when all play, one at random.
    platform::audio::SoundBuffer* chooseFreeBuffer();
    bool restoreBuffer(platform::audio::SoundBuffer* buffer, bool* restored = nullptr);
    bool fillupBuffer(platform::audio::SoundBuffer* buffer, bool repeat);
    // The fill of `buffer` from `decoder`, padded with silence or repeated.
    bool fillFrom(SoundFile& decoder, platform::audio::SoundBuffer* buffer, bool repeat,
                  const char16_t* caption);
    // The buffer and count - 1 duplicates; false (nothing kept) on failure.
    bool createBuffers(LDirectAudio* device, const platform::audio::BufferDesc& desc,
                       std::uint32_t wanted);
    // The play steps after the playing test, shared with the Ogg sound:
    // choose, restore (refilling a lost buffer), volume and pan, Play.
    // setLoopLate stores the loop flag only once the buffer is ready.
    bool playFree(bool loop, const Captions& captions, bool appendCode, bool setLoopLate);
    bool stopAll(const char16_t* caption);
    bool resetAll(const char16_t* caption);
    virtual bool refill(platform::audio::SoundBuffer* buffer) {
        return fillupBuffer(buffer, false);
    }

    std::vector<std::unique_ptr<platform::audio::SoundBuffer>> buffers;
    std::uint32_t bufferBytes = 0;
    std::unique_ptr<SoundFile> file;
    std::uint32_t count = 0;
};

} // namespace llib::sound
