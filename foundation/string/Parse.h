#pragma once

#include <cstdint>
#include <string>

namespace llib::util {

// Leading ASCII white space, an optional sign, then decimal digits up to the
// first other character; no digits give 0, values beyond 32 bits clamp to
// INT32_MIN / INT32_MAX. Never throws: the original's error check could only
// fire for a zero result, which no clamped value is.
std::int32_t parseInt(std::u16string text);

// Exactly "true" or "false"; any other text raises NumberFormatException
// with the text after the fixed sentence.
bool parseBool(std::u16string text);

} // namespace llib::util
