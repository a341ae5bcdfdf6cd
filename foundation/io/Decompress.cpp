#include "foundation/io/Decompress.h"

#include "foundation/excp/Exception.h"

#include <new>
#include <vector>
#include <zlib.h>

namespace llib::io {

bool decompress(std::int32_t inflatedSize, const ByteArray& source, ByteArray& target) {
    // The size comes from a file header: never allocate by it unchecked.
    if (inflatedSize <= 0) {
        throw excp::IOException(u"Z_DATA_ERRORが発生しました。");
    }
    if (inflatedSize > kMaxInflatedSize) {
        throw excp::IOException(u"Z_MEM_ERRORが発生しました。");
    }
    std::vector<std::uint8_t> out;
    try {
        out.resize(static_cast<std::size_t>(inflatedSize));
    } catch (const std::bad_alloc&) {
        throw excp::IOException(u"Z_MEM_ERRORが発生しました。");
    }
    uLongf length = static_cast<uLongf>(out.size());
    static const Bytef empty = 0;
    const int result = uncompress(out.data(), &length, source.data() ? source.data() : &empty,
                                  static_cast<uLong>(source.size()));
    switch (result) {
    case Z_OK:
        out.resize(length);
        target.assign(std::move(out));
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
