/*
 * Renders small maps built from text and grids, and compares single pixels with the colours of the
 * cells expected there. Set-up writes the pictures into a temporary directory; a test then loads a
 * map and draws its back or front half. Both draw helpers clear the buffer first, so the pixels
 * read afterwards come from the latest pass alone.
 */
#include "framework/graphics/DirectGraphics.h"
#include "game/action/map/Map.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace suiryo::action::map {
namespace {

using namespace test;

// Opaque colours, different from one another and from the chip colours below, so that a pixel
// tells what was drawn there.
constexpr std::uint32_t kClear = 0xFF000000u;
constexpr std::uint32_t kKey = 0xFFFF00FFu;
constexpr std::uint32_t kBackground = 0xFF204060u;

// The colour of chip cell k of the sheet (cell 0 is blue but for its
// top-left pixel, the see-through key).
std::uint32_t chipColour(int k) {
    // The red part grows by 30 per cell: cell 1 is 0xFF1E8000 and cell 7 is 0xFFD28000. Above cell
    // 8 it would no longer fit its byte and would spill into alpha.
    return k == 0 ? 0xFF0000FFu : 0xFF000000u | std::uint32_t(k * 30) << 16 | 0x8000u;
}

// Drawn through the real drawing context into the software device.
class MapDraw : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("chip.png", blankChip());
        dir.write("sheet.png", pngOf(256, 32, [](int x, int y) {
                      return x == 0 && y == 0 ? kKey : chipColour(x / 32);
                  }));
        dir.write("bg.png", pngOf(800, 600, [](int, int) { return kBackground; }));
    }
    // Builds a fresh map of 25 x 19 cells, with the extra text supplying background and picture
    // layers. At scroll 0 a screen block and the grid cell of the same row and column coincide.
    void load(const std::string& more) {
        Grid floor = filled(25, 19);
        dir.write("d.txt", mapText(1, floor, {}, {}, more));
        map = std::make_unique<Map>(800, 600);
        map->load(u"d.txt", &device);
        map->setScroll(0, 0);
    }
    void drawBack() {
        ASSERT_TRUE(device.clear(kClear));
        graphics.startSprite();
        map->drawBack(&graphics);
        graphics.endSprite();
    }
    void drawFront() {
        ASSERT_TRUE(device.clear(kClear));
        graphics.startSprite();
        map->drawFront(&graphics);
        graphics.endSprite();
    }
    // The pixel at the centre of screen block (column, row).
    std::uint32_t block(int column, int row) const {
        return device.backBuffer().pixel(column * 32 + 16, row * 32 + 16);
    }
    static std::string picture(const std::string& kind, const Grid& g) {
        return layer(kind, g, "sheet.png", 8);
    }

    testsupport::TempDir dir;
    // The order matters: the drawing context is given the device's address, and members are
    // destroyed in reverse, so the map goes first and the device outlives both.
    platform::gfx::FaultInjectingDevice device;
    llib::dxt::DirectGraphics graphics{&device};
    std::unique_ptr<Map> map;
};

// A marker ends its own row, and one below -1 also skips following rows: -1 skips none, -3 skips
// the next two. The 5s behind the marker must therefore stay undrawn.
TEST_F(MapDraw, SkipMarkersEndTheRowAndSkipRows) {
    const struct {
        int marker;
        std::vector<std::uint32_t> row0;    // blocks 0-4 of row 0
        std::vector<std::uint32_t> column0; // rows 1-4 of column 0
    } cases[] = {
        {-1,
         {chipColour(5), chipColour(5), kClear, kClear, kClear},
         {chipColour(2), chipColour(3), chipColour(4), chipColour(6)}},
        {-3,
         {chipColour(5), chipColour(5), kClear, kClear, kClear},
         {kClear, kClear, chipColour(4), chipColour(6)}},
    };
    for (const auto& c : cases) {
        Grid g = filled(25, 19);
        g[0] = {5, 5, c.marker, 5, 5};
        // Fills the row up to the map's width with 0, which draws nothing.
        g[0].resize(25, 0);
        g[1][0] = 2;
        g[2][0] = 3;
        g[3][0] = 4;
        g[4][0] = 6;
        load(picture("back-front", g));
        drawBack();
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(block(col, 0), c.row0[col]) << c.marker << " column " << col;
        }
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(block(0, row), c.column0[row - 1]) << c.marker << " row " << row;
        }
    }
}

// Grids are indexed by row and then column, blocks by column and then row: back[2][3] appears at
// block (3, 2). The layers use different cells, so none can hide another.
TEST_F(MapDraw, BackgroundThenBackLayersFrontLayersApart) {
    Grid back = filled(25, 19);
    back[2][3] = 1;
    Grid backFront = filled(25, 19);
    backFront[2][4] = 2;
    Grid front = filled(25, 19);
    front[5][5] = 3;
    load("background:bg.png\r\n" + picture("back-back", back) + picture("back-front", backFront) +
         picture("front-front", front));
    drawBack();
    EXPECT_EQ(block(0, 0), kBackground);
    EXPECT_EQ(block(3, 2), chipColour(1));
    EXPECT_EQ(block(4, 2), chipColour(2));
    EXPECT_EQ(block(5, 5), kBackground); // the front layer waits for drawFront
    // The map draws from top-left corners and leaves centring off.
    EXPECT_FALSE(graphics.centred);
    drawFront();
    EXPECT_EQ(block(5, 5), chipColour(3));
    EXPECT_EQ(block(3, 2), kClear);
    // Hidden background (a map being entered during a transition).
    map->showBackground = false;
    drawBack();
    EXPECT_EQ(block(0, 0), kClear);
    EXPECT_EQ(block(3, 2), chipColour(1));
}

TEST_F(MapDraw, WithoutPictureLayersNothingIsDrawn) {
    load("");
    drawBack();
    drawFront();
    EXPECT_EQ(device.backBuffer().pixel(400, 300), kClear);
    EXPECT_EQ(device.backBuffer().pixel(0, 0), kClear);
}

TEST_F(MapDraw, ScrollShiftsChipsAndTooLargeFramesDrawFrameZero) {
    Grid g(19, std::vector<std::int32_t>(25, 0));
    g[0][0] = 1;
    g[0][1] = 2;
    g[0][2] = 16; // stored as 8: beyond the sheet's 8 frames
    Grid wide = filled(40, 19);
    for (int c = 0; c < 25; ++c)
        wide[0][c] = g[0][c];
    // The bottom right cell of the map, used below to check both scroll limits at once.
    wide[18][39] = 7;
    dir.write("w.txt", mapText(1, filled(40, 19), {}, {}, picture("back-front", wide)));
    map = std::make_unique<Map>(800, 600);
    map->load(u"w.txt", &device);
    map->setScroll(16, 0);
    drawBack();
    // Stays bound to the device's buffer, so the same name shows the second draw further down.
    const auto& frame = device.backBuffer();
    // With a scroll of 16, column 0 covers -16 to 15, column 1 covers 16 to 47 and column 2 covers
    // 48 to 79.
    EXPECT_EQ(frame.pixel(5, 10), chipColour(1));
    EXPECT_EQ(frame.pixel(20, 10), chipColour(2));
    EXPECT_EQ(frame.pixel(50, 10), chipColour(0));
    EXPECT_EQ(frame.pixel(90, 10), kClear);
    // The last column is out of view until the map scrolls to its end.
    EXPECT_EQ(frame.pixel(799, 590), kClear);
    map->setScroll(10000, 10000);
    drawBack();
    // The limits are the map's size less the view's: 40 * 32 - 800 = 480 and 19 * 32 - 600 = 8.
    EXPECT_EQ(map->scrollX, 480);
    EXPECT_EQ(map->scrollY, 8);
    // The last cell now covers 768 to 799 across and 568 to 599 down. The two checks after this
    // one lie just above it and just left of it.
    EXPECT_EQ(frame.pixel(799, 599), chipColour(7));
    EXPECT_EQ(frame.pixel(799, 567), kClear);
    EXPECT_EQ(frame.pixel(767, 590), kClear);
}

} // namespace
} // namespace suiryo::action::map
