#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace reliability {

// One corrupted form of a content file.
struct Variant {
    std::string name; // "truncated 17", "flip 1234^0x40", "width=0x7FFFFFFF"
    std::string bytes;
};

// A field of a file's format that states a count, size, width, height or
// chunk length, with its offset and width in bytes.
struct Field {
    std::string name;
    std::size_t offset;
    int width; // 1, 2 or 4
    bool bigEndian;
};

// The fields worth corrupting in a file, found from its name and bytes:
// picture container header, WAVE chunks and format, Ogg pages and Vorbis
// identification, MIDI header and first track, PNG IHDR and IDAT, record
// counts (scripts, settings, progress).
std::vector<Field> fieldsOf(const std::string& path, const std::string& bytes);

// Every variant of a file: truncated at 0, 1, 17, half and length-1 bytes;
// `flips` seeded single-byte flips; each field set to 0, -1 and 0x7FFFFFFF
// (in its own width).
std::vector<Variant> variantsOf(const std::string& path, const std::string& bytes, int flips,
                                std::mt19937& random);

} // namespace reliability
