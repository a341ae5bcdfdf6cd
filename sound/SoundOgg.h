#pragma once

#include "sound/OggFile.h"
#include "sound/SoundWave.h"

namespace llib::sound {

// An Ogg Vorbis sound decoded whole at load. Unlike a WAVE sound, a playing
// Ogg sound asked to play again goes on playing (or takes a free buffer).
class SoundOgg : public SoundWave {
public:
    SoundOgg();
    ~SoundOgg() override;

    bool read(LDirectAudio* device, const char16_t* name, std::uint32_t count) override;
    bool read(LDirectAudio* device, const char* name, std::uint32_t count) override;
    bool play(bool loop) override;
    bool stop() override;
    bool reset() override;
    void release() override;

protected:
    static const Captions kOggCaptions;
    bool fillupBuffer(platform::audio::SoundBuffer* buffer);
    bool refill(platform::audio::SoundBuffer* buffer) override { return fillupBuffer(buffer); }
    // Refuses names that do not fit the 8-bit name buffer.
    static bool nameFits(const char* name);

    std::unique_ptr<OggFile> oggFile;
};

} // namespace llib::sound
