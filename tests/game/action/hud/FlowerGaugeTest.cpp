/*
 * Checks how the flower gauge turns a value from 0 to 1000 into stacked layers and how its blink
 * pulses. The drawing tests use sheets in which each cell marks a column of its own, so one row of
 * the drawn picture tells which layers were drawn and how strongly. The pulse test calls
 * stepBlink() alone and reads the level without drawing.
 */
#include "game/action/hud/FlowerGauge.h"

#include "tests/game/action/hud/HudFixture.h"

#include <cstdlib>

namespace suiryo::action::hud {
namespace {

// The flower sheet: five 8 x 8 cells side by side, cell i white in its own
// column i of the cell and clear elsewhere; the blink sheet: cell 0 red and
// cell 1 blue in column 5. A drawn layer shows as its alpha in its column.
class FlowerDraw : public hudtest::HudFixture {
protected:
    FlowerDraw() {
        std::vector<std::uint32_t> flower(40 * 8, 0u), blink(16 * 8, 0u);
        for (int y = 0; y < 8; ++y) {
            for (int i = 0; i < 5; ++i) {
                // Cell i starts at x = 8i and is marked i further on, so cell 2 is white at x = 18
                // of the sheet. Drawn on top of each other, the layers stay apart.
                flower[static_cast<std::size_t>(y * 40 + i * 8 + i)] = 0xFFFFFFFFu;
            }
            // Column 5 is free, as the five flower cells use columns 0 to 4.
            blink[static_cast<std::size_t>(y * 16 + 5)] = 0xFFFF0000u;
            blink[static_cast<std::size_t>(y * 16 + 8 + 5)] = 0xFF0000FFu;
        }
        gauge.flowerTexture = cells(40, flower);
        gauge.blinkTexture = cells(16, blink);
    }
    std::unique_ptr<llib::dxt::material::Texture> cells(int width,
                                                        const std::vector<std::uint32_t>& argb) {
        auto t = pixels(width, 8, argb);
        // The grid is set by hand, as the texture is made from bare pixels: 40 wide gives 5 cells,
        // 16 wide gives 2.
        t->cellWidth = 8;
        t->cellHeight = 8;
        t->columns = width / 8;
        t->rows = 1;
        t->frameCount = width / 8;
        (void)t->step(-1);
        return t;
    }
    // The brightness of column i after a draw: the alpha the layer had.
    int level(int column) { return static_cast<int>(pixel(column, 3) & 0xFF); }

    FlowerGauge gauge;
};

// Layer 0 is drawn even at 0, and each full 250 adds one more. 600 is 2 x 250 + 100, so layers 1
// and 2 are full, layer 3 has alpha 101 and layer 4 is missing.
TEST_F(FlowerDraw, EachQuarterIsALayerAndTheRemainderIsPartlyShown) {
    struct Case {
        int value;
        int levels[5];
    } cases[] = {
        {0, {255, 0, 0, 0, 0}},         {100, {255, 101, 0, 0, 0}},
        {249, {255, 253, 0, 0, 0}},     {250, {255, 255, 0, 0, 0}},
        {600, {255, 255, 255, 101, 0}}, {1000, {255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        (void)gauge.setValue(c.value);
        frame([&] { gauge.draw(&graphics); });
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(level(i), c.levels[i], 1) << c.value << " layer " << i;
        }
        EXPECT_EQ(pixel(5, 3), 0xFF000000u) << "no blink while the level is 0";
    }
    EXPECT_EQ(FlowerGauge::layerAlpha(100), 101);
    EXPECT_EQ(FlowerGauge::layerAlpha(249), 253);
}

TEST_F(FlowerDraw, TheBlinkUsesTheFullCellOnlyWhenFull) {
    // Set directly, so the drawing is tested without running a pulse.
    gauge.blinkLevel = 180;
    (void)gauge.setValue(600);
    frame([&] { gauge.draw(&graphics); });
    EXPECT_NEAR(static_cast<int>((pixel(5, 3) >> 16) & 0xFF), 180, 1);
    (void)gauge.setValue(1000);
    frame([&] { gauge.draw(&graphics); });
    EXPECT_NEAR(static_cast<int>(pixel(5, 3) & 0xFF), 180, 1);
    // No red left means that the full cell replaces the partial one and is not drawn over it.
    EXPECT_EQ((pixel(5, 3) >> 16) & 0xFF, 0u);
}

// The level moves by 5 a step. Entries 0 to 10 are the wait, entry 11 is 5, entry 46 is 36 x 5 =
// 180, and entry 82 is back at 0. The one extra step then begins the next wait.
TEST(FlowerBlink, APulseWaitsElevenFramesRisesThirtySixAndFallsThirtySix) {
    FlowerGauge gauge;
    // On an empty gauge the step must not count towards the wait, or the first pulse would come a
    // frame early.
    gauge.stepBlink();
    EXPECT_EQ(gauge.blinkWait, 0) << "an empty gauge does not blink";
    (void)gauge.setValue(300);
    ASSERT_TRUE(gauge.partlyFilled);
    std::vector<int> levels;
    for (int i = 0; i < 11 + 36 + 36 + 1; ++i) {
        gauge.stepBlink();
        levels.push_back(gauge.blinkLevel);
    }
    EXPECT_EQ(levels[10], 0);
    EXPECT_EQ(levels[11], 5);
    EXPECT_EQ(levels[46], 180);
    EXPECT_FALSE(levels[47] > 180);
    EXPECT_EQ(levels[47], 175);
    EXPECT_EQ(levels[82], 0);
    EXPECT_EQ(gauge.blinkWait, 1) << "the next pulse waits again";
    gauge.blinkStopped = true;
    const int before = gauge.blinkLevel;
    gauge.stepBlink();
    EXPECT_EQ(gauge.blinkLevel, before);
}

} // namespace
} // namespace suiryo::action::hud
