#include "game/action/map/Map.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace suiryo::action::map {
namespace {

using namespace test;

// 10 x 8 blocks of 32 (320 x 256): left exits (rows 2-4) to 4, right exits
// (rows 5-6) to 5, top exits (columns 3-4) to 6, a bottom exit (column 7)
// to 9, a door (5, 3) to 11, and a top-row cell in column 0 to 7.
class MapEvents : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("chip.png", blankChip());
        Grid events = filled(10, 8);
        for (int r : {2, 3, 4})
            events[r][0] = 4;
        for (int r : {5, 6})
            events[r][9] = 5;
        for (int c : {3, 4})
            events[0][c] = 6;
        events[7][7] = 9;
        events[3][5] = 11;
        events[0][0] = 7;
        dir.write("ev.txt", mapText(1, filled(10, 8), events));
        map.load(u"ev.txt", &device);
    }
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    Map map{800, 600};
};

TEST_F(MapEvents, MoveEventRules) {
    const struct {
        int x, y;
        bool up;
        int result, column, row;
        MoveEdge edge;
    } cases[] = {
        {-1, 100, false, 4, 0, 3, MoveEdge::Left},
        {0, 140, true, 4, 0, 4, MoveEdge::Left},
        // Nothing on the left at this row: the vertical tests find nothing.
        {-1, 40, false, 0, 0, 1, MoveEdge::None},
        {321, 170, false, 5, 9, 5, MoveEdge::Right},
        // Past the right edge by more than a block: outside the layer.
        {400, 170, false, -1, 9, 5, MoveEdge::None},
        {320, 170, false, 0, 10, 5, MoveEdge::None},
        {100, 0, false, 6, 3, 0, MoveEdge::Top},
        {5, -2, false, 7, 0, 0, MoveEdge::Top},
        {230, 257, false, 9, 7, 7, MoveEdge::Bottom},
        {230, 256, false, 0, 7, 8, MoveEdge::None},
        {170, 100, true, 11, 5, 3, MoveEdge::Door},
        {170, 100, false, 0, 5, 3, MoveEdge::None},
        {200, 100, true, 0, 6, 3, MoveEdge::None},
        // Held up on the edge column: not inside, and not past the edge.
        {10, 100, true, 0, 0, 3, MoveEdge::None},
    };
    for (const auto& c : cases) {
        int column = -99;
        int row = -99;
        MoveEdge edge = MoveEdge::Door;
        EXPECT_EQ(map.getMoveEvent(c.x, c.y, c.up, column, row, &edge), c.result)
            << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(edge, c.edge) << c.x << "," << c.y;
    }
}

TEST_F(MapEvents, EdgeSearchAndEventCell) {
    const struct {
        int edge, id, want;
    } cases[] = {
        {2, 4, 2}, {3, 5, 5},   {4, 6, 3},  {5, 9, 7},   {2, 7, 0},
        {4, 7, 0}, {2, 99, -1}, {1, 4, -1}, {6, 11, -1}, {3, 4, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.findEdgeEvent(c.edge, c.id), c.want) << c.edge << " " << c.id;
    }
    const struct {
        int value, column, row;
    } cells[] = {{11, 5, 3}, {4, 0, 2}, {6, 3, 0}, {99, 0, 0}};
    for (const auto& c : cells) {
        int column = -1;
        int row = -1;
        map.findEventCell(c.value, column, row);
        EXPECT_EQ(column, c.column) << c.value;
        EXPECT_EQ(row, c.row) << c.value;
    }
}

TEST(MapEventsUnloaded, NoLayersNoEvents) {
    Map map(800, 600);
    int column = 5;
    int row = 5;
    EXPECT_EQ(map.getMoveEvent(10, 10, true, column, row), -1);
    EXPECT_EQ(map.findEdgeEvent(2, 1), -1);
    EXPECT_EQ(map.asiba(0, 0), -1);
}

} // namespace
} // namespace suiryo::action::map
