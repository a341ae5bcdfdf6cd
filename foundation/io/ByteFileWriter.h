#pragma once

#include "foundation/io/File.h"
#include "foundation/io/FileReader.h"

#include <cstdint>
#include <cstdio>

namespace llib::io {

// Writes record files (see ByteFileReader). The file is created or emptied.
class ByteFileWriter final : public FileWriter {
public:
    explicit ByteFileWriter(const File& file);
    ~ByteFileWriter() override;
    ByteFileWriter(const ByteFileWriter&) = delete;
    ByteFileWriter& operator=(const ByteFileWriter&) = delete;

    // One record; an empty text writes nothing at all.
    void write(const LString& text) override { writeString(text); }
    using FileWriter::write;
    // Records need no separator.
    void newLine() override {}
    // Flushes and syncs the file to the disk, then closes it; IOException
    // when the bytes cannot be written out.
    void close() override;

    void writeString(const LString& text);
    void writeInt(std::int32_t value);

    std::int32_t intKey = 0;
    std::int32_t stringKey = 0;

private:
    void writeBytes(const std::uint8_t* bytes, std::size_t count);

    File file;
    std::FILE* stream = nullptr;
};

} // namespace llib::io
