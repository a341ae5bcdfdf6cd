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
    EXPECT_EQ(TrigonometricalFunctionList::sin(-90), TrigonometricalFunctionList::sin(270));
    EXPECT_EQ(TrigonometricalFunctionList::cos(-360), TrigonometricalFunctionList::cos(0));
    EXPECT_EQ(TrigonometricalFunctionList::sin(720 + 30), TrigonometricalFunctionList::sin(30));
    EXPECT_NEAR(TrigonometricalFunctionList::sin(30), 0.5f, 1e-6f);
    EXPECT_GT(std::fabs(TrigonometricalFunctionList::tan(90)), 1e6f);
    EXPECT_EQ(TrigonometricalFunctionList::radian(180), 3.14159274f);
}

TEST(MathUtil, DirectionOfAVectorInWholeDegrees) {
    struct Case {
        int x, y, degrees;
    } cases[] = {
        {1, 1, 45},       {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 0, 0},
        {0, -5, 270},     {-3, 0, 180}, {0, 4, 90},    {3, -1, 342}, {5, 0, 0},
        {-1000, -1, 180}, {1000, -1, 0}}; // nearly flat: 180 - trunc(0.06), 360 - 0 wraps to 0
    for (const Case& c : cases) {
        EXPECT_EQ(getDirection(c.x, c.y), c.degrees % 360) << c.x << "," << c.y;
    }
    EXPECT_EQ(toDegree(3.141592653589793), 180);
    EXPECT_EQ(getArcTangentDegree(1, -1), -45);
    EXPECT_EQ(powerOfTwo(0), 1.0);
    EXPECT_EQ(powerOfTwo(-3), 1.0);
    EXPECT_EQ(powerOfTwo(10), 1024.0);
    EXPECT_FLOAT_EQ(log10f(1000), 3.0f);
}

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
    g.push(149); // 49 < 50
    g.push(50);  // 50 is not < 50
    EXPECT_TRUE(checkPercent(50));
    EXPECT_FALSE(checkPercent(50));
    EXPECT_TRUE(checkPercent(100));
    EXPECT_FALSE(checkPercent(0));
    platform::setCrtRandom(nullptr);
    EXPECT_THROW(checkPercent(101), excp::IllegalArgumentException);
    EXPECT_THROW(checkPercent(-1), excp::IllegalArgumentException);
}

} // namespace
} // namespace llib::util
