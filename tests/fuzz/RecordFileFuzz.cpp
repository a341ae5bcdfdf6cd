// The record file reader over any bytes. The first byte chooses the XOR
// values, the byte order and the mix of reads; the rest is the file.
#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/security/ContentScramble.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

namespace {

void readAll(llib::io::ByteFileReader& reader, std::uint8_t mode) {
    const int mix = (mode >> 3) & 3;
    for (int i = 0; !reader.isEOF(); ++i) {
        const int op = mix == 0 ? 0 : (i + mix) % 4;
        const std::int32_t before = reader.remaining;
        switch (op) {
        case 0:
            if (const auto line = reader.readString();
                line && line->size() > llib::LString::kBufferLimit) {
                std::abort(); // a record longer than a line must be skipped
            }
            break;
        case 1:
            (void)reader.readInt();
            break;
        case 2:
            (void)reader.readByte();
            break;
        default: {
            llib::io::ByteArray rest;
            reader.readRest(rest);
            if (rest.size() != before) {
                std::abort();
            }
            break;
        }
        }
        // Every read consumes, and never more than the file holds.
        if (reader.remaining < 0 || reader.remaining >= before) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const std::string path = fuzzsupport::writeScratch(data + 1, size - 1, "dat");
    try {
        llib::io::ByteFileReader reader{llib::io::File(llib::LString(path.c_str()))};
        reader.stringKey = (mode & 1) != 0 ? llib::security::kContentScrambleValue : 0;
        reader.intKey = (mode & 2) != 0 ? llib::security::kContentScrambleValue : 0;
        reader.bigEndianAnsi = (mode & 4) != 0;
        readAll(reader, mode);
    } catch (const llib::excp::Exception&) {
        // A short or foreign file ends in the reader's exceptions.
    }
    return 0;
}
