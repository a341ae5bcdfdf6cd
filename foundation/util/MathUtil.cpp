/*
 * Integer-vector angles, powers and logarithms, and two kinds of random draw. The angle functions
 * build on getArcTangent, which covers only half a turn, so getDirection adds the quadrant itself.
 * getRandom draws from the secure source and checkPercent from the C-style generator, so the two
 * do not disturb each other's sequence.
 */
#include "foundation/util/MathUtil.h"

#include "foundation/excp/Exception.h"
#include "platform/random/Random.h"

#include <cmath>
#include <numbers>

namespace llib::util {

namespace {
constexpr double kPi = std::numbers::pi; // 3.141592653589793
}

double getArcTangent(std::int32_t x, std::int32_t y) {
    // The division is done in doubles, so x = 0 with a nonzero y gives an infinity and a result of
    // plus or minus pi/2.
    return std::atan(static_cast<double>(y) / static_cast<double>(x));
}

int getArcTangentDegree(std::int32_t x, std::int32_t y) {
    return toDegree(getArcTangent(x, y));
}

int toDegree(double radians) {
    return static_cast<int>(radians * 180.0 / kPi);
}

int getDirection(std::int32_t x, std::int32_t y) {
    // The axes are settled first, which keeps x = 0 out of the division below; (0, 0) answers 0.
    if (y == 0) {
        return x < 0 ? 180 : 0;
    }
    if (x == 0) {
        return y > 0 ? 90 : 270;
    }
    const double t = getArcTangent(x, y) * 180.0 / kPi;
    int result;
    if (x < 0) {
        // atan cannot tell opposite vectors apart, so the left half is turned by 180: (-2, 1) has
        // t near -26.6 and gives 154, (-1, -2) has t near 63.4 and gives 243.
        result = 180 - static_cast<int>(-t);
    } else if (y < 0) {
        result = 360 - static_cast<int>(-t);
    } else {
        result = static_cast<int>(t);
    }
    // A shallow angle just below +x truncates to 0 and would give 360: (100, -1) has t near -0.57.
    return result == 360 ? 0 : result;
}

double powerOfTwo(std::int32_t count) {
    return count <= 0 ? 1.0 : std::ldexp(1.0, count);
}

float log10f(float value) {
    return static_cast<float>(std::log(value)) / static_cast<float>(std::log(10.0f));
}

float log10f(std::int32_t value) {
    return log10f(static_cast<float>(value));
}

std::int32_t getRandom(std::int32_t min, std::int32_t max) {
    if (min > max) {
        throw excp::IllegalArgumentException(
            u"引数の指定範囲が不正です。(range_min > range_max\u3000⇒\u3000range_min < range_max)");
    }
    const std::optional<std::uint32_t> u = platform::secureRandom();
    if (!u) {
        throw excp::Exception(u"乱数生成に失敗しました。");
    }
    // Exact in unsigned 64 bits: (max - min) < 2^32 and u < 2^32, so the
    // product stays below 2^64; only u = 4294967295 reaches max itself.
    const auto span = static_cast<std::uint64_t>(std::int64_t{max} - min);
    // For 1 to 6 the span is 5; u = 2147483648 gives offset 2 and the result 3.
    const auto offset = span * std::uint64_t{*u} / 4294967295ULL;
    return static_cast<std::int32_t>(std::int64_t{min} + static_cast<std::int64_t>(offset));
}

bool checkPercent(std::int32_t percent) {
    if (percent < 0) {
        throw excp::IllegalArgumentException(u"引数の値が不正です。：percent < 0");
    }
    if (percent > 100) {
        throw excp::IllegalArgumentException(u"引数の値が不正です。：percent > 100");
    }
    // 100 and 0 are answered without a draw, so they leave the generator's sequence where it was.
    if (percent == 100) {
        return true;
    }
    if (percent == 0) {
        return false;
    }
    return platform::crtRand() % 100 < percent;
}

} // namespace llib::util
