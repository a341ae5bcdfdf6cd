/*
 * Tests a meter whose value is held between 0 and a maximum, both when it is changed and when it
 * is constructed. Changes beyond the range are clamped silently, but an unusable maximum or
 * initial value throws with the figures in the message.
 */
#include "framework/component/MeterComponent.h"

#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::dxt::cmp {
namespace {

// Supplies empty drawing methods, so the range logic can be tested without a device.
class Meter final : public MeterComponent {
public:
    using MeterComponent::MeterComponent;
    void queueDraw(DirectGraphics*) override {}
    void draw(DirectGraphics*) override {}
};

TEST(MeterComponent, ClampsToTheRange) {
    Meter meter(100, 10);
    meter.increase(150);
    EXPECT_EQ(meter.value, 100);
    EXPECT_TRUE(meter.isMax());
    meter.decrease(200);
    EXPECT_EQ(meter.value, 0);
    EXPECT_FALSE(meter.isMax());
    // A negative increase is clamped at the lower end too: 0 - 5 stays 0.
    meter.increase(-5);
    EXPECT_EQ(meter.value, 0);
}

TEST(MeterComponent, RangeErrors) {
    struct Case {
        std::int32_t maximum, initial;
        const char16_t* message;
    } cases[] = {
        {0, 0, u"最小値と最大値の範囲が不正です。：0～0"},
        {-3, 0, u"最小値と最大値の範囲が不正です。：0～-3"},
        {10, 11, u"初期値の設定が不正です。：0～10：初期値 = 11"},
        {10, -1, u"初期値の設定が不正です。：0～10：初期値 = -1"},
    };
    for (const Case& c : cases) {
        try {
            Meter meter(c.maximum, c.initial);
            ADD_FAILURE() << c.maximum << " " << c.initial;
        } catch (const excp::IllegalArgumentException& e) {
            EXPECT_EQ(e.getMessage(), std::u16string(c.message));
        }
    }
    // An initial value equal to the maximum is allowed; 11 of 10 above is the first one refused.
    Meter meter(10, 10);
    EXPECT_TRUE(meter.isMax());
}

} // namespace
} // namespace llib::dxt::cmp
