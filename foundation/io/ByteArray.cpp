/*
 * Copies a raw buffer in; a null pointer or non-positive size leaves it empty.
 */
#include "foundation/io/ByteArray.h"

namespace llib::io {

ByteArray::ByteArray(std::int32_t size, const std::uint8_t* bytes) {
    if (size > 0 && bytes) {
        bytes_.assign(bytes, bytes + size);
    }
}

} // namespace llib::io
