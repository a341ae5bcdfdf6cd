#pragma once

#include "foundation/io/ByteArray.h"

#include <cstdint>

namespace llib::io {

// The most an inflated picture may claim: far above any 800x600 image file,
// far below what would exhaust memory.
inline constexpr std::int32_t kMaxInflatedSize = 64 * 1024 * 1024;

// Inflates a zlib stream into a buffer of inflatedSize bytes; on success the
// target holds the inflated bytes. IOException "Z_BUF_ERRORが発生しました。"
// when the buffer is too small, "Z_MEM_ERRORが発生しました。" when the size
// cannot be allocated (or exceeds kMaxInflatedSize), "Z_DATA_ERRORが発生しました。"
// for corrupt data or a size of 0 or less. False for any other zlib result.
[[nodiscard]] bool decompress(std::int32_t inflatedSize, const ByteArray& source,
                              ByteArray& target);

} // namespace llib::io
