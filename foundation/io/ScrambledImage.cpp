/*
 * Unpacks one picture container in a single pass: header fields, then the unscrambled rest of the
 * file, then inflation into the result.
 */
#include "foundation/io/ScrambledImage.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "foundation/io/Decompress.h"
#include "foundation/security/PasswordStore.h"

namespace llib::io {

ScrambledImage readScrambledImage(const File& file, const std::string& extension,
                                  std::uint64_t largestFile) {
    ByteFileReader reader(file, largestFile);
    (void)reader.readInt();
    (void)reader.readByte();
    ScrambledImage result;
    result.width = reader.readInt();
    result.height = reader.readInt();
    const std::int32_t inflatedSize = reader.readInt();
    // Set only after the header is read, because readInt applies intKey too and the header is
    // plain. An unregistered extension gives 0, which leaves the payload unchanged.
    reader.intKey = security::PasswordStore::get(extension);
    reader.stringKey = 0;
    ByteArray payload;
    reader.readRest(payload);
    reader.close();
    if (!decompress(inflatedSize, payload, result.image)) {
        throw excp::IOException();
    }
    return result;
}

} // namespace llib::io
