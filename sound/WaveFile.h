#pragma once

#include "sound/SoundFile.h"

#include <cstdio>

namespace llib::sound {

// A RIFF WAVE reader: the "RIFF"/"WAVE" form, its "fmt " chunk (PCM) and its
// "data" chunk, other chunks skipped (with the pad byte after odd sizes).
class WaveFile final : public SoundFile {
public:
    // Where a chunk's data starts in the file and how many bytes it holds.
    struct Chunk {
        char id[4] = {};
        std::uint32_t size = 0;
        std::uint32_t dataOffset = 0;
    };

    WaveFile() = default;
    ~WaveFile() override;
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // The data bytes not yet read: the whole sample data right after an open
    // or a rewind, 0 unless a file is open and positioned on its data. The
    // data is what the file holds of the announced size, in whole frames.
    std::uint32_t getSize() override;
    bool open(const char16_t* name) override { return openWaveFile(name); }
    bool open(const char* name) override;
    bool rewind() override { return rewindWaveFile(); }
    bool readWaveToBuffer(std::uint8_t* buffer, std::uint32_t length,
                          std::uint32_t* count) override;
    bool close() override;

    bool openWaveFile(const char16_t* name);
    bool readMMIO();
    bool rewindWaveFile();

private:
    // Looks for the chunk inside [from, end) and positions the file on its
    // data; false when it is not there.
    bool findChunk(const char* id, std::uint32_t from, std::uint32_t end, Chunk& out);
    bool failRead(const char16_t* text);
    std::uint32_t playableBytes(const Chunk& chunk) const;

    std::FILE* mmio = nullptr;
    Chunk dataChunk;
    Chunk riffChunk;
    bool positioned = false;
    std::uint64_t fileBytes = 0;
};

} // namespace llib::sound
