#pragma once

#include <cstdint>

namespace llib::util {

// The direction of the vector (x, y) in whole degrees 0-359: 0 along +x,
// 90 along +y.
int getDirection(std::int32_t x, std::int32_t y);
// atan(y / x) in radians.
double getArcTangent(std::int32_t x, std::int32_t y);
// atan(y / x) in degrees, truncated toward zero.
int getArcTangentDegree(std::int32_t x, std::int32_t y);
// radians * 180 / pi, truncated toward zero.
int toDegree(double radians);
// 2 to the count; 1 for a count of 0 or less.
double powerOfTwo(std::int32_t count);
// log(value) / log(10), each converted to single precision first.
float log10f(float value);
float log10f(std::int32_t value);

// A random integer from min to max inclusive, from the secure source.
// IllegalArgumentException when min > max; Exception "乱数生成に失敗しました。"
// when the source fails.
std::int32_t getRandom(std::int32_t min, std::int32_t max);
// True with the given probability (0-100), drawn from the game's generator.
bool checkPercent(std::int32_t percent);

} // namespace llib::util
