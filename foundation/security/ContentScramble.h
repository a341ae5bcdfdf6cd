#pragma once

#include <cstdint>

namespace llib::security {

// The value registered for "ltx", "lsf" and "dat" at start-up, shared by the
// game and the content generator. A content-format constant, not a secret:
// its low byte (which must not be 0, or nothing would be scrambled) is the
// XOR byte of scrambled scripts and pictures.
inline constexpr std::int32_t kContentScrambleValue = 0x5A17C3A5;

} // namespace llib::security
