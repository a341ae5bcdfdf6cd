#pragma once

#include "foundation/io/ByteArray.h"
#include "foundation/io/File.h"
#include "foundation/io/FileReader.h"

#include <cstdint>
#include <cstdio>

namespace llib::io {

// Reads the program's record files: records of a 4-byte little-endian count
// of UTF-16 code units followed by the units, with optional XOR scrambling.
// Every read is checked against the bytes that remain, so a truncated or
// foreign file raises an exception instead of over-reading or allocating by
// a size it states.
class ByteFileReader final : public FileReader {
public:
    // The largest record file read. The program's own are far smaller (the
    // largest, a map, is under 200 KB; the largest map the map loader takes,
    // with one-digit cells, is under 32 MB); anything beyond is refused
    // before a byte is read, rather than holding the main thread while
    // millions of records are taken from it.
    static constexpr std::uint64_t kMaxRecordFileBytes = std::uint64_t{64} << 20;

    // IOException naming the file, before it is opened, when it holds more
    // than `largest` bytes (never more than 2^31 - 1, what `remaining`
    // counts); FileNotFoundException when it cannot be opened.
    explicit ByteFileReader(const LString& path, std::uint64_t largest = kMaxRecordFileBytes);
    explicit ByteFileReader(const File& file, std::uint64_t largest = kMaxRecordFileBytes);
    ~ByteFileReader() override;
    ByteFileReader(const ByteFileReader&) = delete;
    ByteFileReader& operator=(const ByteFileReader&) = delete;

    bool isEOF() override { return remaining == 0; }
    // One record, or nothing at the end of the file or for a record of more
    // than 1023 units (which is skipped).
    std::optional<LString> readLine() override { return readString(); }
    void close() override;

    std::optional<LString> readString();
    std::int32_t readInt();
    std::uint8_t readByte();
    // All remaining bytes, each XOR intKey's low byte when intKey is set.
    void readRest(ByteArray& target);

    // XOR value for counts, integers and the raw rest of a file.
    std::int32_t intKey = 0;
    // XOR value (low byte) for the bytes of strings.
    std::int32_t stringKey = 0;
    std::int32_t remaining = 0;
    // Big-endian integers and 8-bit strings; no file of the program uses it.
    bool bigEndianAnsi = false;

private:
    void readExactly(std::uint8_t* target, std::int32_t count);
    void skip(std::int64_t count);

    File file;
    std::FILE* stream = nullptr;
};

} // namespace llib::io
