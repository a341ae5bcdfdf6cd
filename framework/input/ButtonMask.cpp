/*
 * Classifies button masks by their bits, the low four being directions. The trace flag is atomic
 * and shared by all callers of directionBits.
 */
#include "framework/input/ButtonMask.h"

#include <atomic>
#include <cstdio>

namespace llib::dxt::event {

namespace {
std::atomic<bool> trace{false};
}

void setInputTrace(bool on) {
    trace.store(on);
}

std::int32_t directionBits(std::int32_t mask) {
    const std::int32_t bits = mask & 0xF;
    if (trace.load()) {
        std::fprintf(stderr, "key = %d\n", bits);
    }
    return bits;
}

bool isDirection(std::int32_t value) {
    return value == 1 || value == 2 || value == 4 || value == 8;
}

bool isSingleButton(std::int32_t value) {
    if (value == 0 || value == -1) {
        return false;
    }
    if (value < 0) {
        return true;
    }
    // Shifts the top bit down to 1 and fails on a set bit met before that: 8 passes, while 6
    // becomes 3 and is refused.
    while (value > 1) {
        if (value & 1) {
            return false;
        }
        value >>= 1;
    }
    return true;
}

bool isActionButton(std::int32_t value) {
    return !(value == 0 || value == -1 || isDirection(value));
}

} // namespace llib::dxt::event
