/*
 * Checks how footing blocks carry and stop a moving body: the surface inside a block, floors,
 * ledges, walls and ceilings. The fixture turns a grid drawn as text into a map file and loads it,
 * and the tests then query the map with pixel positions. Floor searches answer with a surface y or
 * -1, while wall and ceiling tests answer with the corrected coordinate. Blocks are 32 pixels, so
 * column c starts at x = 32 * c and row r at y = 32 * r, which is where the expected numbers come
 * from.
 */
#include "foundation/excp/Exception.h"
#include "game/action/map/Map.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace suiryo::action::map {
namespace {

using namespace test;

// Footing maps of 32 x 32 blocks, drawn as text (see test::art).
class Footing : public ::testing::Test {
protected:
    // Must exist before a map loads, because the layers written by mapText name this picture.
    void SetUp() override { dir.write("chip.png", blankChip()); }
    // Each call rewrites f.txt and loads it at once, so one test can hold several maps. The
    // returned reference stays valid when maps grows, since the vector moves only the pointers.
    // Without events the move-event layer is all zero.
    Map& footing(const std::vector<std::string>& asiba,
                 const std::vector<std::string>& events = {}) {
        dir.write("f.txt", mapText(1, art(asiba), events.empty() ? Grid{} : art(events)));
        maps.push_back(std::make_unique<Map>(800, 600));
        maps.back()->load(u"f.txt", &device);
        return *maps.back();
    }
    // A body box like the player's: x - 14 .. x + 14, y - 19 .. y + 49.
    static MapBox body(int x, int y) { return {x, y, -14, 14, -19, 49}; }

    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    // Declared after device, so the maps are destroyed while the device they were loaded with
    // still exists.
    std::vector<std::unique_ptr<Map>> maps;
};

TEST_F(Footing, SurfaceAndCeilingShapes) {
    Map& m = footing({".."});
    // up is the surface's distance below the block's top at pixel dx, and ceiling is that of a
    // ceiling's underside, or -1 for a block that has none. Value 3 rises to the right as 32 - dx
    // held to at most 31: dx 16 gives 16, dx 31 gives 1, and dx 0 gives 31.
    const struct {
        int value, dx, up, ceiling;
    } cases[] = {
        {1, 5, 0, -1},   {2, 31, 0, -1},  {3, 0, 31, -1},  {3, 16, 16, -1}, {3, 31, 1, -1},
        {4, 0, 0, -1},   {4, 31, 31, -1}, {5, 0, 31, -1},  {5, 16, 24, -1}, {6, 0, 16, -1},
        {6, 31, 0, -1},  {7, 0, 0, -1},   {7, 31, 15, -1}, {8, 0, 16, -1},  {8, 31, 31, -1},
        {9, 0, 0, 1},    {9, 16, 0, 16},  {10, 0, 0, 32},  {11, 31, 0, 15}, {12, 0, 0, 16},
        {12, 31, 0, 31}, {13, 0, 0, 32},  {13, 31, 0, 17}, {14, 0, 0, 16},  {14, 31, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.getUpValue(c.value, c.dx), c.up) << c.value << " at " << c.dx;
        EXPECT_EQ(m.getCeilingValue(c.value, c.dx), c.ceiling) << c.value << " at " << c.dx;
    }
    // 0 is an empty cell and -1 is what a layer returns outside its bounds. Neither has a surface,
    // so a caller must rule both out first.
    for (int bad : {0, -1}) {
        try {
            (void)m.getUpValue(bad, 0);
            ADD_FAILURE() << bad;
        } catch (const llib::excp::Exception& e) {
            EXPECT_EQ(e.getMessage(),
                      llib::LString(u"Map::getUpValue()予期しないブロックIDが取得されました。"));
        }
    }
}

TEST_F(Footing, FloorsOneWayAndSlopes) {
    Map& m = footing({
        "..........",
        "..........",
        "..........",
        "12........",
        ".....4....",
        "...3..4...",
        "2222222222",
    });
    // A slope's floor is its row's top plus the surface at dx. At x = 100 the column is 3 and dx
    // is 4, so value 3 in row 5 gives 160 + 28 = 188. Walking off the low end at x = 194 gives 160
    // + 2 = 162, below the old y of 159: a walker is drawn down to the slope, while an airborne
    // body must reach it.
    const struct {
        const char* name;
        int x, xPrevious, yFrom, yTo;
        bool airborne;
        int want;
    } cases[] = {
        {"falls onto a one-way floor", 16, 16, 90, 100, true, 96},
        {"inside a one-way floor falls on", 16, 16, 100, 110, true, -1},
        {"passes a one-way floor rising", 16, 16, 110, 90, true, -1},
        {"lands on solid ground", 80, 80, 180, 200, true, 192},
        {"lands on a rising slope", 100, 100, 150, 190, true, 188},
        {"not yet down to the slope", 100, 100, 150, 185, true, -1},
        {"walks on the slope", 100, 100, 188, 188, false, 188},
        {"walks up into the slope", 100, 92, 192, 192, false, 188},
        {"stands on the solid ground", 250, 250, 192, 192, false, 192},
        {"walks off the slope's low end", 194, 190, 159, 159, false, 162},
        // A falling slope in the row above the old bottom's: its surface at dx.
        {"steps onto the slope just above", 170, 170, 165, 165, false, 128 + 10},
        {"falls onto the slope just above", 170, 170, 165, 170, true, 128 + 10},
        {"nothing below", 300, 300, 100, 120, true, -1},
        {"outside the map", -40, -40, 100, 300, true, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.findFloor(c.x, c.xPrevious, c.yFrom, c.yTo, c.airborne), c.want) << c.name;
    }
}

TEST_F(Footing, FromInsideAOneWayFloorOnlyTheFloorBelowIt) {
    Map& m = footing({
        "..........",
        "1.........",
        "2.........",
        "1.........",
        "1.........",
        "..........",
        "..........",
    });
    // Starting inside a one-way block ignores that block but not the next one: 100 lies in row 3
    // (96 to 127), so the fall to 135 lands on row 4 at 128. Starting exactly on the top edge, 96,
    // still counts as landing.
    const struct {
        const char* name;
        int yFrom, yTo, want;
    } cases[] = {
        {"into the solid block below", 40, 70, 64},
        {"into the one-way block below", 100, 135, 128},
        {"within the same one-way block", 100, 110, -1},
        {"from the last one-way into the empty row", 140, 170, -1},
        {"from the top edge it lands", 96, 100, 96},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.findFloor(16, 16, c.yFrom, c.yTo, true), c.want) << c.name;
    }
}

TEST_F(Footing, AOneBlockHighBoxOnARowBoundaryMissesTheRowBelowItWalkingLeft) {
    Map& m = footing({
        "..........",
        "..........",
        "...2......",
        "2222222222",
    });
    // 28 wide and 32 high around its centre; its left edge at 120 inside
    // column 3. With its top on a row boundary its bottom edge touches row 2
    // only at that row's top pixel, which does not stop it.
    const auto box = [](int x, int y) { return MapBox{x, y, -14, 14, -16, 16}; };
    const struct {
        const char* name;
        int y, want;
    } cases[] = {
        {"top on the boundary", 48, 134},
        {"one pixel lower", 49, 142},
        {"one pixel higher", 47, 134},
    };
    // When stopped, the left edge is set to the block's right side: 128 + 14 = 142.
    for (const auto& c : cases) {
        EXPECT_EQ(m.hitWall(box(134, c.y), 134, c.y, -4), c.want) << c.name;
    }
}

TEST_F(Footing, EdgeFloorsAtLedges) {
    Map& m = footing({
        "..........",
        "111.......",
        "222....222",
    });
    // The search is for a body whose centre has no ground but whose side still overhangs a block.
    // At x = 100 the left edge is 86, inside column 2, so the floor is 64. An edge exactly on a
    // boundary finds nothing: 210 + 14 = 224 is the first pixel of column 7.
    const struct {
        const char* name;
        int x, yFrom, yTo, want;
    } cases[] = {
        {"left edge over the ledge", 100, 64, 64, 64},
        {"centre exactly mid-block", 112, 64, 64, -1},
        {"edge on a block boundary", 110, 64, 64, -1},
        {"right edge over the ledge", 215, 64, 64, 64},
        {"right edge on a block boundary", 210, 64, 64, -1},
        {"nothing beside", 150, 64, 64, -1},
        {"centre itself on ground", 70, 64, 64, -1},
        {"one-way beside, from inside", 100, 40, 50, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.findEdgeFloor(c.x, -14, 14, c.yFrom, c.yTo), c.want) << c.name;
    }
}

TEST_F(Footing, WallsAndMapEdges) {
    const std::vector<std::string> asiba = {
        "..........", "..........", ".....2....", ".....2....",
        "..........", "....32....", "2222222222",
    };
    Map& plain = footing(asiba);
    Map& exits = footing(asiba, {
                                    "..........",
                                    "..........",
                                    "3........3",
                                    "..........",
                                    "..........",
                                    "..........",
                                    "..........",
                                });
    // On a stop the box edge is put against the obstacle: 146 + 14 = 160 is the block's left side,
    // 206 - 14 = 192 the first pixel past it. At the map's edges the limits are 14 - 14 = 0 and
    // 305 + 14 = 319, the last pixel. A nonzero event in the edge column of the row at y lets the
    // body go past.
    const struct {
        const char* name;
        const Map* map;
        int newX, y, vx, want;
    } cases[] = {
        {"right edge stops on the block", &plain, 150, 70, 4, 146},
        {"left edge stops on the block", &plain, 200, 70, -4, 206},
        {"standing still is not pushed", &plain, 150, 70, 0, 150},
        {"free air", &plain, 100, 70, 4, 100},
        {"left map edge", &plain, 10, 70, -4, 14},
        {"left map edge with an exit", &exits, 10, 70, -4, 10},
        {"right map edge", &plain, 310, 70, 4, 305},
        {"right map edge with an exit", &exits, 310, 70, 4, 310},
        {"beyond the right edge", &plain, 330, 70, 4, 305},
        {"beyond the right edge with an exit", &exits, 330, 70, 4, 330},
        {"climbs from a slope onto the block", &plain, 150, 120, 4, 150},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.map->hitWall(body(c.newX, c.y), c.newX, c.y, c.vx), c.want) << c.name;
    }
}

TEST_F(Footing, Ceilings) {
    Map& m = footing({
        "..........",
        "..a.......",
        ".....2....",
        ".....2....",
        "..........",
    });
    // The box top is y - 19, and a rising body is pushed down until it meets the underside: 147 -
    // 19 = 128, the bottom of row 3. Under the slope, x = 80 has dx 16, so the underside is 32 +
    // 16 = 48 and y becomes 67.
    const struct {
        const char* name;
        int x, y, vy, want;
    } cases[] = {
        {"rises into a block", 170, 140, -5, 147},
        {"falling is never moved", 170, 140, 3, 140},
        {"below the block", 170, 150, -5, 150},
        {"under a sloped ceiling", 80, 60, -5, 67},
        {"below the sloped ceiling's surface", 80, 70, -5, 70},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.hitCeiling(c.x, c.y, c.vy, body(c.x, c.y)), c.want) << c.name;
    }
}

} // namespace
} // namespace suiryo::action::map
