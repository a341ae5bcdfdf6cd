#pragma once

#include "platform/audio/AudioTypes.h"

#include <cstdint>

namespace llib::sound {

// A PCM decoder: hands out the bytes its `format` describes and can rewind.
class SoundFile {
public:
    virtual ~SoundFile() = default;

    // Bytes of PCM data (see each decoder).
    virtual std::uint32_t getSize() = 0;
    virtual bool open(const char16_t* name) = 0;
    virtual bool open(const char* name) = 0;
    virtual bool rewind() = 0;
    // Copies up to length bytes into the buffer and stores the count.
    virtual bool readWaveToBuffer(std::uint8_t* buffer, std::uint32_t length,
                                  std::uint32_t* count) = 0;
    virtual bool close() = 0;

    // All zero while nothing is open.
    platform::audio::WaveFormat format;
};

} // namespace llib::sound
