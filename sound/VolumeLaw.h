#pragma once

#include <cstdint>

namespace llib::sound {

// Percent volume to attenuation in hundredths of a decibel: v clamped to
// 0-100; 0 gives -10000, 100 gives 0, any other v
// -100 * trunc(40 - 40 * log(v) / log(100)) in double precision, i.e.
// -20 * log10(v / 100) dB cut to whole decibels.
std::int32_t toAttenuation(std::int32_t percent);

// The clamp every sound applies to a stored volume.
std::int32_t clampVolume(std::int32_t percent);

} // namespace llib::sound
