#include "foundation/io/Decompress.h"

#include "foundation/excp/Exception.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include <zlib.h>

namespace llib::io {

namespace {

// Deflate's densest code spends two bits on a 258-byte copy, so no stream
// inflates to more than 1032 times its own size. A buffer a little above
// that bound never fills, so it gives the same answers as the header's
// larger one: zlib's results depend on the room left only once it is gone.
constexpr std::uint64_t kMostInflatedPerByte = 1032;
constexpr std::uint64_t kBoundMargin = 1024;

std::size_t capacityFor(std::int32_t inflatedSize, const ByteArray& source) {
    const std::uint64_t bound =
        static_cast<std::uint64_t>(source.size()) * kMostInflatedPerByte + kBoundMargin;
    return static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(inflatedSize), bound));
}

} // namespace

bool decompress(std::int32_t inflatedSize, const ByteArray& source, ByteArray& target) {
    // The size comes from a file header: never allocate by it unchecked.
    if (inflatedSize <= 0) {
        throw excp::IOException(u"Z_DATA_ERRORが発生しました。");
    }
    if (inflatedSize > kMaxInflatedSize) {
        throw excp::IOException(u"Z_MEM_ERRORが発生しました。");
    }
    const std::size_t capacity = capacityFor(inflatedSize, source);
    // Left uninitialised: zlib writes every byte before the ones it reports,
    // and only those are kept.
    std::unique_ptr<Bytef[]> out;
    try {
        out.reset(new Bytef[capacity]);
    } catch (const std::bad_alloc&) {
        throw excp::IOException(u"Z_MEM_ERRORが発生しました。");
    }
    uLongf length = static_cast<uLongf>(capacity);
    static const Bytef empty = 0;
    const int result = uncompress(out.get(), &length, source.data() ? source.data() : &empty,
                                  static_cast<uLong>(source.size()));
    switch (result) {
    case Z_OK:
        target.assign(std::vector<std::uint8_t>(out.get(), out.get() + length));
        return true;
    case Z_BUF_ERROR:
        throw excp::IOException(u"Z_BUF_ERRORが発生しました。");
    case Z_MEM_ERROR:
        throw excp::IOException(u"Z_MEM_ERRORが発生しました。");
    case Z_DATA_ERROR:
        throw excp::IOException(u"Z_DATA_ERRORが発生しました。");
    default:
        return false;
    }
}

} // namespace llib::io
