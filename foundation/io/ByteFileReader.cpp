/*
 * Reads integers, bytes and length-prefixed strings in order from a file whose size is fixed at
 * opening. Every read goes through readExactly, which checks and lowers the count of bytes left,
 * while skip does the same for bytes passed over. The bigEndianAnsi flag picks the byte order and
 * string width, and the two keys undo an XOR on the data, so these must be set before the reads
 * they affect.
 */
#include "foundation/io/ByteFileReader.h"

#include "foundation/excp/Exception.h"
#include "platform/fs/FileSystem.h"

#include <limits>
#include <string>
#include <vector>

namespace llib::io {

namespace {

std::uint8_t lowByte(std::int32_t key) {
    return static_cast<std::uint8_t>(key & 0xFF);
}

} // namespace

ByteFileReader::ByteFileReader(const LString& path, std::uint64_t largest)
    : ByteFileReader(File(path), largest) {}

ByteFileReader::ByteFileReader(const File& source, std::uint64_t largest) {
    file.assign(source);
    // Capped at the int32 maximum whatever the caller allows, because remaining and the number in
    // the message are both 32-bit.
    const std::uint64_t limit =
        std::min<std::uint64_t>(largest, std::numeric_limits<std::int32_t>::max());
    if (file.size > limit) {
        LString text(u"ファイルが大きすぎます。");
        text.append(static_cast<std::int32_t>(limit))
            .append(u"バイトを超えるファイルは読み込みません。：")
            .append(file.getPath());
        throw excp::IOException(text);
    }
    // Counted from the size just checked: a file that grows meanwhile is
    // read no further.
    remaining = static_cast<std::int32_t>(file.size);
    // Opened only after the size check: a throw from this constructor skips the destructor, so a
    // stream opened earlier would stay open.
    stream = platform::fs::open(file.getPath(), "rb");
    if (!stream) {
        throw excp::FileNotFoundException::forPath(file.getPath());
    }
}

ByteFileReader::~ByteFileReader() {
    close();
}

void ByteFileReader::close() {
    if (stream) {
        std::fclose(stream);
        // Cleared so that the destructor doesn't close it again and later reads throw IOException.
        stream = nullptr;
    }
}

void ByteFileReader::readExactly(std::uint8_t* target, std::int32_t count) {
    // The bound is tested before the target is written, and remaining drops only after a full
    // read.
    if (count > remaining || !stream ||
        std::fread(target, 1, static_cast<std::size_t>(count), stream) !=
            static_cast<std::size_t>(count)) {
        throw excp::IOException();
    }
    remaining -= count;
}

void ByteFileReader::skip(std::int64_t count) {
    if (count > remaining || !stream ||
        std::fseek(stream, static_cast<long>(count), SEEK_CUR) != 0) {
        throw excp::IOException();
    }
    remaining -= static_cast<std::int32_t>(count);
}

std::int32_t ByteFileReader::readInt() {
    // Nothing left is an EOFException, but one to three leftover bytes fail in readExactly as an
    // IOException.
    if (isEOF()) {
        throw excp::EOFException();
    }
    std::uint8_t b[4];
    readExactly(b, 4);
    if (bigEndianAnsi) {
        std::uint32_t v = 0;
        for (std::uint8_t byte : b) {
            // Here each byte is XORed with the key's low byte; the little-endian path below XORs
            // the whole value with the full key. With key 0, bytes 00 00 01 02 give 258 here, and
            // 02 01 00 00 give 258 there.
            v = (v << 8) | (intKey != 0 ? byte ^ lowByte(intKey) : byte);
        }
        return static_cast<std::int32_t>(v);
    }
    const std::uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
    return static_cast<std::int32_t>(v) ^ intKey;
}

std::uint8_t ByteFileReader::readByte() {
    if (isEOF()) {
        throw excp::EOFException();
    }
    // Returned as stored: no key is applied to single bytes.
    std::uint8_t b;
    readExactly(&b, 1);
    return b;
}

void ByteFileReader::readRest(ByteArray& target) {
    if (isEOF()) {
        throw excp::EOFException();
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
    readExactly(bytes.data(), remaining);
    if (intKey != 0) {
        for (auto& b : bytes) {
            b ^= lowByte(intKey);
        }
    }
    // Replaced last, so a failed read leaves the target's old contents.
    target.assign(std::move(bytes));
}

std::optional<LString> ByteFileReader::readString() {
    if (isEOF()) {
        return std::nullopt;
    }
    const std::int32_t count = readInt();
    // A count with nothing after it is an error, even a count of 0.
    if (isEOF()) {
        throw excp::EOFException();
    }
    // The count comes from the file: check it against what is left before
    // anything is allocated for it.
    const std::int64_t byteCount = bigEndianAnsi ? std::int64_t{count} : 2 * std::int64_t{count};
    if (count < 0 || byteCount > remaining) {
        throw excp::IOException();
    }
    if (count > static_cast<std::int32_t>(LString::kBufferLimit)) {
        skip(byteCount); // too long to be a line: consumed, handed on as nothing
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(byteCount));
    readExactly(bytes.data(), static_cast<std::int32_t>(byteCount));
    if (stringKey != 0) {
        for (auto& b : bytes) {
            b ^= lowByte(stringKey);
        }
    }
    if (bigEndianAnsi) {
        const std::string ansi(bytes.begin(), bytes.end());
        return LString(ansi.c_str());
    }
    return LString(count, bytes.data());
}

} // namespace llib::io
