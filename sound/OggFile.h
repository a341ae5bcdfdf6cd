#pragma once

#include "platform/audio/VorbisDecoder.h"
#include "sound/SoundFile.h"

namespace llib::sound {

// An Ogg Vorbis decoder handing out interleaved 16-bit signed little-endian
// PCM, whatever the stream's own layout.
class OggFile final : public SoundFile {
public:
    // Longest name taken, in bytes without the terminator.
    static constexpr std::size_t kMaxName = 259;

    OggFile() = default;
    ~OggFile() override;

    // The decoded size of the whole stream.
    std::uint32_t getSize() override { return totalBytes; }
    // The UTF-16 name is passed on as UTF-8, never cut to its low bytes.
    bool open(const char16_t* name) override;
    bool open(const char* name) override { return openOggFile(name); }
    bool rewind() override;
    // Fills length bytes: zeroes behind the end, or the stream again from its
    // start when loopAtEnd is set. A wrap that yields nothing ends the fill.
    bool readWaveToBuffer(std::uint8_t* buffer, std::uint32_t length,
                          std::uint32_t* count) override;
    bool close() override;
    virtual void clear();

    bool openOggFile(const char* name);

    bool isOpen = false;
    bool loopAtEnd = false;
    std::uint32_t totalBytes = 0;
    platform::audio::VorbisDecoder vorbisFile;
};

} // namespace llib::sound
