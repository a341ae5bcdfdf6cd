/*
 * Pins down the numeric helpers: degree-indexed trigonometric tables, vector directions, scaled
 * random numbers and percentage checks. The tables must be initialized before they are read, and
 * exact comparison is used where a change in the last bit matters. Random results are made
 * predictable by installing scripted generators, which are globally visible and therefore have to
 * be removed before they are destroyed.
 */
#include "foundation/util/MathUtil.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/TrigonometricalFunctionList.h"
#include "platform/random/Random.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace llib::util {
namespace {

TEST(TrigonometricalFunctionList, TablesHoldSinglePrecisionValuesOfWholeDegrees) {
    TrigonometricalFunctionList::initialize();
    TrigonometricalFunctionList::initialize(); // keeps the tables
    EXPECT_EQ(TrigonometricalFunctionList::cos(0), 1.0f);
    // Degrees outside 0 to 359 wrap by full turns: -90 reads the same value as 270, and 750 the
    // same as 30.
    EXPECT_EQ(TrigonometricalFunctionList::sin(-90), TrigonometricalFunctionList::sin(270));
    EXPECT_EQ(TrigonometricalFunctionList::cos(-360), TrigonometricalFunctionList::cos(0));
    EXPECT_EQ(TrigonometricalFunctionList::sin(720 + 30), TrigonometricalFunctionList::sin(30));
    EXPECT_NEAR(TrigonometricalFunctionList::sin(30), 0.5f, 1e-6f);
    // A float cannot hold a right angle exactly, so the tangent is huge but finite; the test
    // checks its size and leaves the sign open.
    EXPECT_GT(std::fabs(TrigonometricalFunctionList::tan(90)), 1e6f);
    EXPECT_EQ(TrigonometricalFunctionList::radian(180), 3.14159274f);
}

// Fixed figures, exact to the bit: radians (float)(i x (double)(float)pi /
// 180) and the single-precision sine, cosine and tangent of each. Degrees 5,
// 10, 31, 91, 179, 225 and 359 are among those whose radian comes out
// different with the double pi, and 90 and 180 show the float pi's residue.
TEST(TrigonometricalFunctionList, TableValuesAreExact) {
    TrigonometricalFunctionList::initialize();
    const struct {
        int degree;
        float radian, sine, cosine, tangent;
    } cases[] = {
        {0, 0.0f, 0.0f, 0x1p+0f, 0.0f},
        {5, 0x1.657186p-4f, 0x1.64fd6cp-4f, 0x1.fe0d3cp-1f, 0x1.665a84p-4f},
        {10, 0x1.657186p-3f, 0x1.63a1aap-3f, 0x1.f838b8p-1f, 0x1.691e2p-3f},
        {30, 0x1.0c1524p-1f, 0x1p-1f, 0x1.bb67aep-1f, 0x1.279a74p-1f},
        {31, 0x1.1504c8p-1f, 0x1.07b314p-1f, 0x1.b6dea2p-1f, 0x1.33a402p-1f},
        {45, 0x1.921fb6p-1f, 0x1.6a09e6p-1f, 0x1.6a09e6p-1f, 0x1p+0f},
        {90, 0x1.921fb6p+0f, 0x1p+0f, -0x1.777a5cp-25f, -0x1.5d1494p+24f},
        {91, 0x1.969788p+0f, 0x1.ffec0ap-1f, -0x1.1df0f8p-6f, -0x1.ca516ap+5f},
        {179, 0x1.8fe3cep+1f, 0x1.1defeap-6f, -0x1.ffec0ap-1f, -0x1.1dfb12p-6f},
        {180, 0x1.921fb6p+1f, -0x1.777a5cp-24f, -0x1p+0f, 0x1.777a5cp-24f},
        {225, 0x1.f6a7a4p+1f, -0x1.6a09eap-1f, -0x1.6a09e2p-1f, 0x1.000006p+0f},
        {270, 0x1.2d97c8p+2f, -0x1p+0f, 0x1.99bc5cp-27f, -0x1.3fe4dap+26f},
        {333, 0x1.73f6eep+2f, -0x1.d0e2e4p-2f, 0x1.c83202p-1f, -0x1.04e086p-1f},
        {359, 0x1.9101c2p+2f, -0x1.1def8cp-6f, 0x1.ffec0ap-1f, -0x1.1dfab4p-6f},
    };
    // EXPECT_EQ rather than a tolerance: computing the radian in another precision, or the sine
    // from an unrounded radian, could shift a last bit and must show up here.
    for (const auto& c : cases) {
        EXPECT_EQ(TrigonometricalFunctionList::radian(c.degree), c.radian) << c.degree;
        EXPECT_EQ(TrigonometricalFunctionList::sin(c.degree), c.sine) << c.degree;
        EXPECT_EQ(TrigonometricalFunctionList::cos(c.degree), c.cosine) << c.degree;
        EXPECT_EQ(TrigonometricalFunctionList::tan(c.degree), c.tangent) << c.degree;
    }
}

TEST(MathUtil, DirectionOfAVectorInWholeDegrees) {
    struct Case {
        int x, y, degrees;
    } cases[] = {
        {1, 1, 45},       {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 0},
        {0, -5, 270},     {-3, 0, 180}, {0, 4, 90},    {3, -1, 342}, {5, 0, 0},
        {-1000, -1, 180}, {1000, -1, 0}}; // nearly flat: 180 - trunc(0.06), 360 - 0 wraps to 0
    // The angle is built from a truncated acute angle and the quadrant. For (3, -1) the arctangent
    // of 1/3 is 18.43, cut to 18, and 360 - 18 gives 342; rounding after the subtraction would
    // give 341.57 cut to 341. The zero vector answers 0 and a zero x does not divide.
    for (const Case& c : cases) {
        EXPECT_EQ(getDirection(c.x, c.y), c.degrees % 360) << c.x << "," << c.y;
    }
    EXPECT_EQ(toDegree(3.141592653589793), 180);
    // The result is signed here, unlike getDirection, which answers 315 for the same pair.
    EXPECT_EQ(getArcTangentDegree(1, -1), -45);
    EXPECT_EQ(powerOfTwo(0), 1.0);
    // Negative exponents give 1, not a fraction.
    EXPECT_EQ(powerOfTwo(-3), 1.0);
    EXPECT_EQ(powerOfTwo(10), 1024.0);
    EXPECT_FLOAT_EQ(log10f(1000), 3.0f);
}

// Puts a scripted source in place of the secure generator for one test at a time. TearDown
// uninstalls it while the member still exists, so that later draws cannot reach a destroyed
// object.
class SecureSource : public ::testing::Test {
protected:
    void SetUp() override { platform::setSecureRandom(&scripted); }
    void TearDown() override { platform::setSecureRandom(nullptr); }
    platform::ScriptedSecureRandom scripted;
};

TEST_F(SecureSource, GetRandomScalesTheDrawExactlyOverTheWholeRange) {
    struct Case {
        std::uint32_t u;
        int min, max, expected;
    } cases[] = {
        {0, -35, 35, -35},
        {4294967295u, -35, 35, 35},
        {2147483648u, -35, 35, 0},
        {4294967294u, -35, 35, 34},
        {4294967295u, -2, INT_MAX, INT_MAX},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {4294967295u, INT_MIN, INT_MAX, INT_MAX},
        {123, 7, 7, 7},
    };
    // The draw is scaled as min + u * (max - min) / 4294967295, truncated. For -35 to 35 the span
    // is 70: 2147483648 gives 35.00000001, cut to 35, hence 0, while 4294967294 gives 69.99999998,
    // cut to 69, hence 34. Only the largest draw reaches max. The rows ending at INT_MAX have
    // spans beyond a signed 32-bit int, so the difference must be formed in a wider type.
    for (const Case& c : cases) {
        scripted.push(c.u);
        EXPECT_EQ(getRandom(c.min, c.max), c.expected) << c.u << " " << c.min << " " << c.max;
    }
}

TEST_F(SecureSource, GetRandomErrors) {
    try {
        getRandom(2, 1);
        FAIL();
    } catch (const excp::IllegalArgumentException& e) {
        EXPECT_EQ(e.getMessage(),
                  u"引数の指定範囲が不正です。(range_min > range_max　⇒　range_min < range_max)");
    }
    try {
        getRandom(0, 1); // the scripted source is used up: it fails
        FAIL();
    } catch (const excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"乱数生成に失敗しました。");
    }
}

TEST(MathUtil, CheckPercentDrawsFromTheGameGenerator) {
    platform::ScriptedCrtRandom g;
    platform::setCrtRandom(&g);
    // The draw is reduced modulo 100 and compared with a strict less-than, so 50 percent covers 0
    // to 49.
    g.push(149); // 49 < 50
    g.push(50);  // 50 is not < 50
    EXPECT_TRUE(checkPercent(50));
    EXPECT_FALSE(checkPercent(50));
    EXPECT_TRUE(checkPercent(100));
    EXPECT_FALSE(checkPercent(0));
    // g is a local object and must be uninstalled before it goes out of scope.
    platform::setCrtRandom(nullptr);
    EXPECT_THROW(checkPercent(101), excp::IllegalArgumentException);
    EXPECT_THROW(checkPercent(-1), excp::IllegalArgumentException);
}

} // namespace
} // namespace llib::util
