/*
 * Turns a percent volume into an attenuation in whole decibels.
 */
#include "sound/VolumeLaw.h"

#include <algorithm>
#include <cmath>

namespace llib::sound {

std::int32_t clampVolume(std::int32_t percent) {
    return std::clamp(percent, 0, 100);
}

std::int32_t toAttenuation(std::int32_t percent) {
    const std::int32_t v = clampVolume(percent);
    if (v == 0) {
        return -10000;
    }
    if (v == 100) {
        return 0;
    }
    // For 50, log(50) / log(100) is 0.8495, so 6.02 is cut to 6 and -600 returned.
    const double decibels =
        std::trunc(40.0 - 40.0 * std::log(static_cast<double>(v)) / std::log(100.0));
    return -100 * static_cast<std::int32_t>(decibels);
}

} // namespace llib::sound
