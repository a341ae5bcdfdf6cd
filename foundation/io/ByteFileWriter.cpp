/*
 * Turns integers and texts into little-endian record bytes, with both public writers ending in
 * writeBytes, where a closed stream or a short write becomes an IOException. The keys are
 * consulted on each call, so they must be set before the data they scramble.
 */
#include "foundation/io/ByteFileWriter.h"

#include "foundation/excp/Exception.h"
#include "platform/fs/FileWriting.h"

#include <vector>

namespace llib::io {

ByteFileWriter::ByteFileWriter(const File& target) {
    file.assign(target);
    stream = platform::fs::openForWriting(file.getPath(), "wb");
    if (!stream) {
        throw excp::FileNotFoundException::forPath(file.getPath());
    }
}

ByteFileWriter::~ByteFileWriter() {
    if (stream) {
        std::fclose(stream);
    }
}

void ByteFileWriter::close() {
    if (!stream) {
        return;
    }
    const bool ok = platform::fs::closeSynced(stream);
    // Forgotten before the throw, so the destructor does not close the same stream again.
    stream = nullptr;
    if (!ok) {
        throw excp::IOException();
    }
}

void ByteFileWriter::writeBytes(const std::uint8_t* bytes, std::size_t count) {
    if (!stream || platform::fs::write(stream, bytes, count) != count) {
        throw excp::IOException();
    }
}

void ByteFileWriter::writeInt(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(intKey != 0 ? value ^ intKey : value);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16),
                               static_cast<std::uint8_t>(v >> 24)};
    writeBytes(b, 4);
}

void ByteFileWriter::writeString(const LString& text) {
    // A record with a count of 0 is never produced.
    if (text.empty()) {
        return;
    }
    writeInt(static_cast<std::int32_t>(text.length()));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.length() * 2);
    // With stringKey 0, "ab" becomes the count 2, then the bytes 61 00 62 00.
    for (const LByte& b : text.getBytes()) {
        bytes.push_back(stringKey != 0 ? b.value() ^ (stringKey & 0xFF) : b.value());
    }
    writeBytes(bytes.data(), bytes.size());
}

} // namespace llib::io
