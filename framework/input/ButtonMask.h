#pragma once

#include <cstdint>

namespace llib::dxt::event {

// mask & 0xF; traces "key = %d" when input tracing is on.
std::int32_t directionBits(std::int32_t mask);
// 1, 2, 4 or 8.
bool isDirection(std::int32_t value);
// A power of two; false for 0 and -1, true for every other negative value.
bool isSingleButton(std::int32_t value);
// None of 0, 1, 2, 4, 8 and -1.
bool isActionButton(std::int32_t value);

// The diagnostic input trace (to stderr), off unless switched on.
void setInputTrace(bool on);

} // namespace llib::dxt::event
