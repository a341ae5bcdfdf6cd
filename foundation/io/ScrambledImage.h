#pragma once

#include "foundation/io/ByteArray.h"
#include "foundation/io/File.h"

#include <cstdint>
#include <string>

namespace llib::io {

// The scrambled picture container ("ltx", "lsf"): a plain 17-byte header
// (int32 ignored, byte ignored, int32 width, int32 height, int32 inflated
// size; little-endian), then a zlib stream whose every byte is XORed with the
// low byte of the extension's registered value. Inflated, the payload is an
// ordinary image file.
struct ScrambledImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    ByteArray image;
};

// Reads and unpacks one container with the value registered for the
// extension; a file of more than `largestFile` bytes is refused before it is
// read (the container is read whole). FileNotFoundException, EOFException
// or IOException (including the inflation's texts) on failure.
ScrambledImage readScrambledImage(const File& file, const std::string& extension,
                                  std::uint64_t largestFile);

} // namespace llib::io
