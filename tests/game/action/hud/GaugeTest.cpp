/*
 * Checks how the bar gauges turn a value into pixel widths and how the bars are painted. The
 * LifeGauge tests need no device: they call setValue(), then step() once per frame, and read the
 * mode, the trail value and both widths in between. A loss moves the front width inside setValue()
 * and the back width later through step(), while a gain moves both widths through step(). The
 * GaugeDraw tests paint on the fixture's software device and read single pixels back.
 */
#include "foundation/excp/Exception.h"
#include "game/action/hud/GaugeDisplay.h"
#include "game/action/hud/LifeGauge.h"
#include "game/action/hud/SkillGauge.h"
#include "tests/game/action/hud/HudFixture.h"

#include <type_traits>

namespace suiryo::action::hud {
namespace {

constexpr float kUnit = 1.38f; // 138 px over a maximum of 100

void steps(LifeGauge& gauge, int n) {
    for (int i = 0; i < n; ++i) {
        gauge.step();
    }
}

TEST(LifeGauge, DamageDropsTheFrontAtOnceAndTheTrailAfterThirtyFrames) {
    LifeGauge gauge(100, 100);
    EXPECT_FLOAT_EQ(gauge.frontWidth, 138.0f);
    EXPECT_EQ(gauge.setValue(90), 90);
    EXPECT_FLOAT_EQ(gauge.frontWidth, 124.2f);
    EXPECT_FLOAT_EQ(gauge.backWidth, 138.0f);
    // After exactly 30 steps the mode has changed, but the trail has not moved yet; the movement
    // belongs to the steps that follow.
    steps(gauge, 30);
    EXPECT_EQ(gauge.mode, LifeGauge::SHRINKING);
    EXPECT_FLOAT_EQ(gauge.backWidth, 138.0f);
    // One unit a frame from the old value down to the new one.
    std::vector<float> trail;
    while (gauge.mode != LifeGauge::IDLE) {
        gauge.step();
        trail.push_back(gauge.backWidth);
        // Ends the test if the gauge never returns to IDLE; the loop would otherwise run on and
        // keep filling the vector.
        ASSERT_LE(trail.size(), 20u);
    }
    ASSERT_EQ(trail.size(), 10u);
    // The first and last entries are left out. The formula is checked up to entry 8, which is 1.38
    // x 92, but entry 9 is already at 90 units and not 91, so the end is checked by itself below.
    for (std::size_t i = 1; i + 1 < trail.size(); ++i) {
        EXPECT_FLOAT_EQ(trail[i], kUnit * static_cast<float>(100 - i)) << i;
    }
    EXPECT_FLOAT_EQ(trail.back(), 124.2f);
    EXPECT_EQ(gauge.trailValue, -1);
}

TEST(LifeGauge, ASecondHitKeepsTheFirstTrailAndRestartsTheWait) {
    LifeGauge gauge(100, 100);
    (void)gauge.setValue(90);
    steps(gauge, 10);
    (void)gauge.setValue(80);
    EXPECT_EQ(gauge.trailValue, 100);
    // Had the second hit not restarted the wait, it would have run out after 20 of these steps,
    // since 10 were already spent.
    steps(gauge, 29);
    EXPECT_EQ(gauge.mode, LifeGauge::DAMAGED);
    steps(gauge, 2);
    EXPECT_EQ(gauge.mode, LifeGauge::SHRINKING);
    EXPECT_FLOAT_EQ(gauge.backWidth, 138.0f);
    // 29 + 2 + 19 = 50 steps since the second hit: 30 of waiting and one for each of the 20 units
    // from 100 down to 80.
    steps(gauge, 19);
    EXPECT_EQ(gauge.mode, LifeGauge::IDLE);
    EXPECT_FLOAT_EQ(gauge.backWidth, kUnit * 80);
}

TEST(LifeGauge, HealsGrowTwoUnitsAFrameUpToTheMaximum) {
    // From 50 to 70 is 20 units, so 10 frames. 130 is cut to 100, which leaves 10 units and 5
    // frames. The single unit from 99 still costs a whole frame.
    struct Case {
        int from, to, frames, end;
    } cases[] = {{50, 70, 10, 70}, {90, 130, 5, 100}, {99, 100, 1, 100}};
    for (const Case& c : cases) {
        LifeGauge gauge(100, c.from);
        (void)gauge.setValue(c.to);
        EXPECT_EQ(gauge.value, c.end);
        EXPECT_FLOAT_EQ(gauge.frontWidth, kUnit * c.from) << "widths wait for the step";
        int frames = 0;
        while (gauge.mode != LifeGauge::IDLE) {
            gauge.step();
            ++frames;
            // The last frame is left out because the formula can overshoot there: from 99 it would
            // give 101 units.
            if (gauge.mode != LifeGauge::IDLE) {
                EXPECT_FLOAT_EQ(gauge.frontWidth, kUnit * (c.from + 2 * frames));
                EXPECT_FLOAT_EQ(gauge.backWidth, gauge.frontWidth);
            }
            ASSERT_LT(frames, 100);
        }
        EXPECT_EQ(frames, c.frames) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(gauge.frontWidth, kUnit * c.end);
    }
}

TEST(LifeGauge, ValuesStayInRangeAndRefillEndsEveryTrail) {
    LifeGauge gauge(100, 100);
    (void)gauge.setValue(-20);
    EXPECT_EQ(gauge.value, 0);
    EXPECT_FLOAT_EQ(gauge.frontWidth, 0.0f);
    // No step has run since the damage, so a trail is still pending and refill() has to drop it as
    // well as restore the value.
    gauge.refill();
    EXPECT_EQ(gauge.value, 100);
    EXPECT_EQ(gauge.trailValue, -1);
    EXPECT_EQ(gauge.mode, LifeGauge::IDLE);
    EXPECT_FLOAT_EQ(gauge.backWidth, 138.0f);
    // setValue() cuts a value to the range, but the constructor refuses one: first a negative
    // maximum, then a start value above the maximum.
    EXPECT_THROW(LifeGauge(-1, -1), llib::excp::IllegalArgumentException);
    EXPECT_THROW(LifeGauge(100, 101), llib::excp::IllegalArgumentException);
}

// Both bar gauges share the twin gauge's back bar.
static_assert(std::is_base_of_v<TwinGauge, LifeGauge>);
static_assert(std::is_base_of_v<TwinGauge, SkillGauge>);

class GaugeDraw : public hudtest::HudFixture {};

TEST_F(GaugeDraw, TheSkillBarIsOrangeAtThirtyAndBelowAndGreenAbove) {
    struct Case {
        int value;
        std::uint32_t colour;
    } cases[] = {{0, 0xFF000000u}, {30, 0xFFFFA500u}, {31, 0xFF00FF00u}, {100, 0xFF00FF00u}};
    for (const Case& c : cases) {
        SkillGauge gauge(100, c.value);
        // Front and back bar get different colours, so the pixel read back tells which of the two
        // textures was drawn.
        gauge.makeBarTexture(device.get(), 0xFF00FF00u);
        gauge.makeBackBarTexture(device.get(), 0xFFFFA500u);
        gauge.x = 10;
        gauge.y = 20;
        frame([&] { gauge.draw(&graphics); });
        EXPECT_EQ(pixel(10, 20), c.colour) << c.value;
        EXPECT_EQ(pixel(10, 32), c.colour) << "13 rows";
        EXPECT_EQ(pixel(10, 33), 0xFF000000u);
        // For 30 the width is 41.4, cut to 41, so end is 51: pixel 50 must be coloured and pixel
        // 52 black. Column 51 is not checked, which leaves room for the part pixel.
        const int end = 10 + static_cast<int>(1.38f * c.value);
        EXPECT_EQ(pixel(end + 1, 25), 0xFF000000u) << c.value;
        if (c.value > 0) {
            EXPECT_EQ(pixel(end - 1, 25), c.colour) << c.value;
        }
    }
}

TEST_F(GaugeDraw, ThePanelDrawsFrameBarsAndCoverInOrder) {
    LifeGauge life(100, 100);
    life.makeBarTexture(device.get(), 0xFFFFFF00u);
    life.makeBackBarTexture(device.get(), 0xFFFF0000u);
    life.x = 158;
    life.y = 59;
    (void)life.setValue(50);
    GaugeDisplay panel;
    auto frameTexture = flat(300, 100, 0xFF101010u);
    panel.setTexture(frameTexture.get());
    // The cover hides the left 160 px and leaves the rest open.
    std::vector<std::uint32_t> cover(300 * 100, 0u);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 160; ++x) {
            cover[static_cast<std::size_t>(y * 300 + x)] = 0xFF808080u;
        }
    }
    panel.coverTexture = pixels(300, 100, cover);
    panel.lifeGauge = &life;
    // No step has run since setValue(50), so the front bar is 69 px wide (x 158 to 226) while the
    // back bar still has its 138 px (up to x 295). The probes at 170, 250 and 298 each hit a
    // different layer.
    frame([&] { panel.draw(&graphics); });
    // The bar starts at 158 and the cover ends at 159, so this pixel belongs to both and shows
    // which was drawn last.
    EXPECT_EQ(pixel(158, 60), 0xFF808080u) << "cover on top";
    EXPECT_EQ(pixel(170, 60), 0xFFFFFF00u) << "life left";
    EXPECT_EQ(pixel(250, 60), 0xFFFF0000u) << "trail behind";
    EXPECT_EQ(pixel(298, 60), 0xFF101010u) << "frame beyond the trail";
    EXPECT_FALSE(graphics.centred);
}

} // namespace
} // namespace suiryo::action::hud
